// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal and the question statistics as CSV for a spreadsheet: UTF-8 with a byte order mark,
// a header row, CRLF line ends, ';' between fields where the decimal separator is a comma and ','
// otherwise, and a field in double quotes only when it holds the field separator, a quote or a
// line break. The files are read a chunk at a time and written as they are read, through a
// temporary file that takes the target's name only when it is complete.

#include <QChar>
#include <QString>

class WorkFolder;

namespace csv_export {

inline const QString kJournalHeader[] = {QStringLiteral("Дата"), QStringLiteral("Учащийся"),
                                         QStringLiteral("Оценка")};
inline const QString kStatisticsHeader[] = {QStringLiteral("Вопрос"), QStringLiteral("Задан раз"),
                                            QStringLiteral("Верных ответов"),
                                            QStringLiteral("Доля верных ответов")};

QChar fieldSeparator(QChar decimalSeparator);

// The field as it is, or quoted with its quotes doubled.
QString field(const QString& text, QChar separator);

// A whole percentage as a share of one with two decimals: 67 gives "0,67", 100 "1,00".
QString share(int percent, QChar decimalSeparator);

// One row per record of ocenka2.dat: date, student, grade. A missing journal throws
// "File not found"; a failed write throws a message naming the file and the reason, and leaves
// an old file at path as it was.
void writeJournal(const WorkFolder& folder, QChar decimalSeparator, const QString& path);

// One row per question the statistics window lists (some student answered it wrongly), in the
// order of the file: the text, how often it was asked, how many answers were right and the
// window's share of right answers.
void writeStatistics(const WorkFolder& folder, QChar decimalSeparator, const QString& path);

}  // namespace csv_export
