// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal side of the statistics window: grade counts, mean grade, quality of knowledge and
// the journal's date range, computed from ocenka2.dat's records.

#include <QChar>
#include <QString>
#include <string_view>
#include <vector>

#include "testing/results_records.h"

namespace journal_figures {

inline const QString kNoGrades = QStringLiteral("-  нет оценок в журнале.");

struct Figures {
    int records = 0;
    double gradeSum = 0;
    int good = 0;  // grades written exactly "4" or "5"
    int fives = 0;
    int fours = 0;
    int threes = 0;
    int twos = 0;
};

// Counts one more record of this grade; throws RunTimeError::invalidInteger when the grade is not
// a whole number, leaving the figures as they were.
void add(Figures& figures, std::string_view grade);

// Throws RunTimeError::invalidInteger at the first grade that is not a whole number.
Figures compute(const std::vector<JournalRecord>& records);

// The mean (sum / records) in the general number format with the given decimal separator, cut to
// its first four characters: 4.333... gives "4,33", 3.5 "3,5", 4 "4". records must not be 0.
QString meanText(const Figures& figures, QChar decimalSeparator);

// Share of fives and fours in whole percent, halves to even; records must not be 0.
int qualityPercent(const Figures& figures);

// "с   <first date>  по  <last date>", dates in CP1251.
QString period(std::string_view firstDate, std::string_view lastDate);
// The period from the first to the last record; records must not be empty.
QString period(const std::vector<JournalRecord>& records);

}  // namespace journal_figures
