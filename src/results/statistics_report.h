// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the statistics window shows after its Статистика button, read from statistika2.dat and
// ocenka2.dat: first the question list (which also rebuilds the per-question table), then the
// journal figures. A missing file or a bad grade throws, so what was shown before stays.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

#include "results/question_table.h"

class WorkFolder;

namespace statistics_report {

struct QuestionSection {
    std::optional<QString> heading;  // none when the file holds no record
    QStringList lines;
    bool noData = false;  // the file holds no record
};

struct JournalSection {
    QString period;  // the journal's date range
    int fives = 0;
    int fours = 0;
    int threes = 0;
    int twos = 0;
    // The mean grade and the quality of knowledge; none when the journal is empty.
    std::optional<QString> mean;
    std::optional<QString> quality;
};

// Reads statistika2.dat and replaces table with its tally; a large file is read in parts at once.
QuestionSection questions(const WorkFolder& folder, QuestionTable& table);
// questions() reading the file in at most this many parts at once.
QuestionSection questions(const WorkFolder& folder, QuestionTable& table, int parts);

JournalSection journal(const WorkFolder& folder, QChar decimalSeparator);

}  // namespace statistics_report
