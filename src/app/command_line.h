// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own command-line options, read before the application is made, so that a wrong
// command line is told without a display. Qt's options (-style, -platform, ...) are let through
// for QApplication.

#include <QString>
#include <QStringList>

#include "classroom/server/class_setup.h"

namespace command_line {

enum class Action { Run, Help, Version, Error, ClassSetup };

struct Options {
    Action action = Action::Run;
    // The data folder asked for with --folder or --user-folder; empty for the starting folder.
    QString folder;
    // What --help or --version prints, or the error for a wrong command line.
    QString text;
    // A class station: only the testing window, on the class folder given with --class, or
    // with --station on the one the class configuration names (asked for when none does).
    bool station = false;
    QString classFolder;
    // --class-setup: the server's administrator sets a class database up; no window opens.
    class_setup::Request setup;
};

// Reads the arguments, the program's name first. --help and --version win over any error.
// Every text is in Russian.
Options parse(const QStringList& arguments);

// The teacher's own data folder: zachet in the user's data folder (~/.local/share/zachet).
QString userFolder();

}  // namespace command_line
