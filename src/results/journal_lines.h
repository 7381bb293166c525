#pragma once
// The lines of the grade journal window, one per record of ocenka2.dat.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "testing/results_records.h"

namespace journal_lines {

// date, " ----- ", the name ("?? ??" when empty) lengthened with '-' to 30 characters, and the
// grade, all run together. CP1251, like the record.
std::string line(const JournalRecord& record);

QStringList lines(const std::vector<JournalRecord>& records);

}  // namespace journal_lines
