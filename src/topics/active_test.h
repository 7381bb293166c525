// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The active test file fat.dat: 256-byte records, each a short string; the last one read is
// the active test name. Every writer leaves exactly one record, or none.

#include <QByteArray>
#include <QString>
#include <string>

class WorkFolder;

namespace active_test {

std::string readName(const WorkFolder& folder);
// Replaces fat.dat with one record holding name (cut to 255 characters).
void writeName(const WorkFolder& folder, const std::string& name);
// fat.dat's path and the one record writeName() leaves there.
QString path(const WorkFolder& folder);
QByteArray nameRecord(const std::string& name);
// Leaves fat.dat without a record: there is no active test.
void clear(const WorkFolder& folder);

}  // namespace active_test
