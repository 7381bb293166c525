// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the files a new working folder starts with into OUTPUT_FOLDER.

#include <QGuiApplication>
#include <cstdio>

#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "default_data.h"

// QGuiApplication takes Qt's own options out of argc first, so the count of 2 means the program's
// name and one folder.
int main(int argc, char* argv[]) {
    // Set before the application object is built, since its constructor chooses the platform;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zachet_make_data OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        default_data::write(WorkFolder(QString::fromLocal8Bit(argv[1])));
    } catch (const RunTimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
