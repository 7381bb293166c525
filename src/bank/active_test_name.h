// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The active test file fat.dat: 256-byte records, each a short string; the last one read is
// the active test name. Read here for every part of the program that needs the name; the
// library of tests (topics) is the only writer.

#include <QByteArray>
#include <QString>
#include <string>

class WorkFolder;

namespace active_test {

// fat.dat's path and the one record a writer leaves there (the name cut to 255 characters).
QString path(const WorkFolder& folder);
QByteArray nameRecord(const std::string& name);
// The last whole record's name; empty when the file holds no record. A missing file throws
// "File not found".
std::string readName(const WorkFolder& folder);

}  // namespace active_test
