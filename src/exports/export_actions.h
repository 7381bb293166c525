// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exporting the journal and the question statistics from their windows: a save dialog for the
// file name, then the CSV or PDF writer under a busy cursor. The writers alone, without the
// dialog, are writeJournal() and writeStatistics().

#include <QString>

class Calendar;
class QWidget;
class WorkFolder;

namespace result_exports {

enum class Format { Csv, Pdf };

// The file the dialog offers first: "Журнал оценок.csv", "Статистика по вопросам.pdf".
QString suggestedJournalName(Format format);
QString suggestedStatisticsName(Format format);

// Writes the file at path; the decimal separator (and with it the CSV field separator) is the
// calendar's. A missing results file or a failed write throws its message.
void writeJournal(const WorkFolder& folder, const Calendar& calendar, Format format,
                  const QString& path);
void writeStatistics(const WorkFolder& folder, const Calendar& calendar, Format format,
                     const QString& path);

// Asks for the file name over parent (a file that exists is replaced only after "Да") and
// writes it; false when the teacher cancels. A failure throws a message naming the file, so
// call them inside an event handler (onEvent), which shows it in the error box.
bool exportJournal(QWidget* parent, const WorkFolder& folder, const Calendar& calendar,
                   Format format);
bool exportStatistics(QWidget* parent, const WorkFolder& folder, const Calendar& calendar,
                      Format format);

}  // namespace result_exports
