// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clearing a results file (the journal ocenka2.dat or the statistics statistika2.dat) so that a
// slip can be undone: the old contents are first kept beside the file as a dated copy
// "<stem>-YYYY-MM-DD.dat" that the teacher can copy back, and only then is the file emptied.
// The statistics take the sessions of the item analysis (sessions.dat) with them.

#include <QDate>
#include <QString>

class WorkFolder;

namespace results_backup {

enum class ResultsFile { Journal, Statistics };

// What clearing one results file would do today, worked out before the teacher is asked.
struct Clearing {
    ResultsFile kind = ResultsFile::Journal;
    QString fileName;      // e.g. "ocenka2.dat"
    qint64 records = 0;    // whole records the file holds now
    bool hasData = false;  // false when the file is missing or empty: nothing would be lost
    QString copyName;      // the free name its copy is written to
    // Statistics only: the free name for the copy of sessions.dat when that file holds data,
    // else empty.
    QString sessionsCopyName;
};

// The first name of "<stem>-YYYY-MM-DD.<suffix>", "<stem>-YYYY-MM-DD-2.<suffix>", "-3", ... that
// nothing in the folder bears, so that an older copy is never overwritten.
QString copyName(const WorkFolder& folder, const QString& fileName, const QDate& day);

Clearing plan(const WorkFolder& folder, ResultsFile kind, const QDate& day);

// The question put to the teacher before clearing: how many records go and where their copy
// stays.
QString question(const Clearing& clearing);

// "1 запись", "3 записи", "5 записей".
QString recordCount(qint64 count);

// Clears as planned: the journal as keepCopyAndEmpty() does; the statistics and sessions.dat
// each kept first as their dated copy, then both emptied at once. A copy that cannot be written
// throws as keepCopyAndEmpty() does and leaves both files, and no copy, behind.
void clear(const WorkFolder& folder, const Clearing& clearing);

// Writes the file's present contents (when it has any) to copyName in the same folder, then
// empties the file, creating it when missing. A copy that cannot be written throws RunTimeError
// naming the copy and the reason and saying that the file was not cleared; the file keeps its
// bytes.
void keepCopyAndEmpty(const WorkFolder& folder, const QString& fileName, const QString& copyName);

}  // namespace results_backup
