// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal and the question statistics as a printed table in a PDF file (A4): the title, the
// period and the journal's figures (grade counts, mean grade and quality of knowledge), with the
// texts the windows show. A failed write throws
// a message naming the file and leaves an old file at path as it was.

#include <QChar>
#include <QString>
#include <vector>

#include "exports/pdf_pages.h"

class WorkFolder;

namespace pdf_export {

inline const QString kJournalTitle = QStringLiteral("Журнал оценок");

// The journal table's columns: number, date, student and grade, the number's column wide enough
// for the number of the last of `rows` rows, the date's for a ten-character date.
std::vector<PdfPages::Column> journalColumns(const PdfPages& pages, qint64 rows);

// Every record of ocenka2.dat in a numbered table of date, student and grade.
void writeJournal(const WorkFolder& folder, QChar decimalSeparator, const QString& path);

// The questions the statistics window lists, with how often each was asked, how many answers
// were right and the share of right answers, then the journal's figures.
void writeStatistics(const WorkFolder& folder, QChar decimalSeparator, const QString& path);

}  // namespace pdf_export
