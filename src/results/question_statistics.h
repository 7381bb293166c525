#pragma once
// The question side of the statistics window: tallying statistika2.dat into the per-question
// table, ordering the table by percentage and the lines that list it.

#include <QString>
#include <QStringList>
#include <vector>

#include "results/question_table.h"
#include "testing/results_records.h"

namespace question_statistics {

// Separator lines under each listed question, after Статистика and after Упорядочить.
constexpr int kTallySeparatorLength = 215;
constexpr int kOrderSeparatorLength = 213;

inline const QString kNoData = QStringLiteral("    Нет данных опроса");

// One entry per distinct question text (compared byte for byte), in order of first occurrence,
// counting every record of that text. Linear in the number of records.
QuestionTable tally(const std::vector<StatisticsRecord>& records);

// Sorts the entries by percentRight, lowest first, with the exchange sort the window has always
// used: for each i, for each later j, swap when entry i has a strictly greater percentage. The
// order of equal percentages is exactly what this procedure leaves.
void orderByPercent(QuestionTable& table);

// Three lines for each entry with at least one wrong answer: the text, "Ответили  N%" and the
// separator of separatorLength underscores.
QStringList listLines(const QuestionTable& table, int separatorLength);

// "Статистика ответов на вопросы с  <first date>  по  <last date>"; records must not be empty.
QString periodHeading(const std::vector<StatisticsRecord>& records);

}  // namespace question_statistics
