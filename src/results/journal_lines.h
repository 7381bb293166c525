// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the grade journal window, one per record of ocenka2.dat.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "testing/results_records.h"

class WorkFolder;

namespace journal_lines {

// date, " ----- ", the name ("?? ??" when empty) lengthened with '-' to 30 characters, and the
// grade, all run together. CP1251, like the record.
std::string line(const JournalRecord::View& record);
std::string line(const JournalRecord& record);

QStringList lines(const std::vector<JournalRecord>& records);

// The lines of ocenka2.dat joined by '\n', read a chunk at a time; empty for an empty journal.
QString text(const WorkFolder& folder);

}  // namespace journal_lines
