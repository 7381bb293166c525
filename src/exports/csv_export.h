// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal and the question statistics as CSV for a spreadsheet: UTF-8 with a byte order mark,
// a header row, CRLF line ends, ';' between fields where the decimal separator is a comma and ','
// otherwise, and a field in double quotes only when it holds the field separator, a quote or a
// line break. A text that a spreadsheet would run as a formula (a student named "=1+1") starts
// with an apostrophe: unlike a leading space, it survives an import that trims spaces. The files
// are read a chunk at a time and written as they are read, through a temporary file that takes the
// target's name only when it is complete.

#include <QChar>
#include <QString>

class Calendar;
class WorkFolder;

namespace csv_export {

inline const QString kJournalHeader[] = {QStringLiteral("Дата"), QStringLiteral("Учащийся"),
                                         QStringLiteral("Оценка")};
inline const QString kStatisticsHeader[] = {QStringLiteral("Вопрос"), QStringLiteral("Задан раз"),
                                            QStringLiteral("Верных ответов"),
                                            QStringLiteral("Доля верных ответов")};

QChar fieldSeparator(QChar decimalSeparator);

// Whether a spreadsheet would take the cell for a formula: it begins with '=', '+', '-', '@', a
// tab or a carriage return and is not a plain number such as -5 or +2,5.
bool startsAFormula(const QString& text);

// The cell as it is, or quoted with its quotes doubled; a cell that startsAFormula() gets a
// leading apostrophe first, so that it is shown as the text it is.
QString field(const QString& cell, QChar separator);

// A whole percentage as a share of one with two decimals: 67 gives "0,67", 100 "1,00".
QString share(int percent, QChar decimalSeparator);

// A journal record's date in ISO 8601 (yyyy-MM-dd), or empty when it is no date: year first
// (2026-09-01, 2026/09/01) or last, where dots and dashes put the day first (01.09.2026) and
// slashes follow monthBeforeDay (9/1/2026 or 01/09/2026); a two-digit year is 20yy.
QString isoDate(const QString& text, bool monthBeforeDay);

// One row per record of ocenka2.dat: the date in ISO 8601 (as written when it is no date),
// student, grade; the separators are the calendar's. A missing journal throws "File not found";
// a failed write throws a message naming the file and the reason, and leaves an old file at
// path as it was.
void writeJournal(const WorkFolder& folder, const Calendar& calendar, const QString& path);

// One row per question the statistics window lists (some student answered it wrongly), in the
// order of the file: the text, how often it was asked, how many answers were right and the
// window's share of right answers.
void writeStatistics(const WorkFolder& folder, QChar decimalSeparator, const QString& path);

}  // namespace csv_export
