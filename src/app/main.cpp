// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/first_paint_exit.h"
#include "app/folder_lock.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/program_windows.h"
#include "app/start_mend.h"
#include "app/station_start.h"
#include "app/window_icon.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "system/services.h"
#include "system/tone.h"
#include "system/word_launcher.h"
#include "widgets/font_warm_up.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/qt_translations.h"

namespace {

QStringList rawArguments(int argc, char* argv[]) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is answered before the application is made: --help, --version and a
    // wrong option need no display.
    const auto options = command_line::parse(rawArguments(argc, argv));
    switch (options.action) {
        case command_line::Action::Help:
        case command_line::Action::Version:
            std::fputs(options.text.toLocal8Bit().constData(), stdout);
            return 0;
        case command_line::Action::Error:
            std::fputs((options.text + u'\n').toLocal8Bit().constData(), stderr);
            return 2;
        case command_line::Action::ClassSetup: {
            // Run on the server by its administrator: no display, no window.
            QCoreApplication application(argc, argv);
            return class_setup::runCommand(options.setup);
        }
        case command_line::Action::Run:
            break;
    }

    // The font configuration is read while the application is made and the folder prepared.
    const font_warm_up::Reading fontConfig;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zachet"));
    // Ties the windows to the menu entry (and its icon) under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zachet.Zachet"));
    window_icon::install();
    QApplication::setQuitOnLastWindowClosed(false);
    qt_translations::install();

    // Every message waits for the font configuration, as the main window does.
    const auto inform = [](const QString& text) {
        font_warm_up::wait();
        message_boxes::showInformation(text);
    };

    // A class station has no working folder: only the testing window, on the class's test.
    if (options.station) {
        font_warm_up::wait();
        return station_start::run(options.classFolder);
    }

    // A folder asked for on the command line is made and laid before it is locked.
    QString laidMessage;
    if (!options.folder.isEmpty()) {
        const auto outcome = data_folder::prepare(options.folder, data_folder::startingData());
        if (!outcome.ok) {
            inform(outcome.message);
            return 1;
        }
        QDir::setCurrent(options.folder);
        if (outcome.laid) {
            laidMessage = outcome.message;
        }
    }

    // The folder is ours before anything in it is read or mended.
    const WorkFolder folder = WorkFolder::current();
    const auto lock = folder_lock::take(folder.path());
    if (!lock) {
        inform(folder_lock::alreadyOpenMessage(folder.path()));
        return 1;
    }
    if (!laidMessage.isEmpty()) {
        inform(laidMessage);
    }
    if (const QString mended = start_mend::run(folder); !mended.isEmpty()) {
        inform(mended);
    }

    ProgramState state(folder);
    AudioTone tone(&QApplication::beep);
    SeededRandom random;
    SystemCalendar calendar;
    DesktopWordLauncher wordLauncher;
    Services services{tone, random, calendar, wordLauncher};

    ProgramWindows windows(state, services);
    first_paint_exit::watch(&windows.main());
    windows.main().show();
    looks::centreOnScreen(&windows.main());
    return application.exec();
}
