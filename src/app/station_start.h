// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of a class station, once the application is made: the class folder or server
// (given, or from the class configuration, or a folder asked for once), the station's own
// folder with its outbox, and the testing window.

#include <QString>

namespace station_start {

// Runs the station until its window closes; returns the exit code. classFolder: the folder or
// server given with --class; empty: the one the class configuration names, else a folder
// asked for.
int run(const QString& classFolder);

}  // namespace station_start
