// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readies a data folder chosen on the command line: makes it when missing, checks that it can
// be written, and lays the starting data files into it when it holds none of the program's
// data yet. A folder that already holds data is left exactly as it is.

#include <QString>

namespace data_folder {

struct Outcome {
    // False when the folder cannot be used; message then says why, naming the folder.
    bool ok = false;
    // True when the starting data files were laid; message then tells the teacher so.
    bool laid = false;
    QString message;
};

Outcome prepare(const QString& folderPath, const QString& startingDataPath);

// Where the starting data files are: ../share/zachet/data beside the program's folder, both
// installed and in the build tree; empty when that holds none.
QString startingData();

}  // namespace data_folder
