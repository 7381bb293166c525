// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes that span several files of the working folder, whole or not at all as the next start
// sees them. The new files are written and synced beside the old ones; a small intent file
// (.zachet-intent, itself replaced atomically) lists what is to take whose place before
// anything is renamed, and goes once every rename is done. A start after a kill finds the
// intent and carries it forward, or, when it cannot be read, drops the new files.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/atomic_write.h"

namespace change_intent {

inline const QString kIntentFile = QStringLiteral(".zachet-intent");

// Replaces every file (all in one folder) with its new contents. A failed write changes none
// of them; a kill after the intent was written is carried forward by mend().
atomic_write::Failure replaceAll(const std::vector<atomic_write::FileContents>& files);

// Writes contents at offset `at` of an existing file (an append of whole records) so that a
// kill part-way leaves the file cut back to `at` by mend(). The data is synced before the
// intent goes.
atomic_write::Failure writeInPlace(const QString& path, qint64 at, const QByteArray& contents);

// Whole records to write at offset `at` of an existing file.
struct InPlaceWrite {
    QString path;
    qint64 at = 0;
    QByteArray contents;
};

// writeInPlace() for several files of one folder, whole or not at all: one intent names every
// file's size before and after, so that a kill part-way leaves every file cut back by mend().
// A failed write cuts every file back to `at` and names the file that failed.
atomic_write::Failure writeAllInPlace(const std::vector<InPlaceWrite>& writes);

struct Mended {
    bool interrupted = false;    // an intent was found
    bool unreadable = false;     // ...but it was damaged, so its new files were dropped
    QStringList completed;       // files that took their new contents now
    QStringList undone;          // files cut back to what they held before
    int temporariesRemoved = 0;  // temporary files of ours left by a kill, removed
};

// Run at start, before anything in the folder is read: finishes or undoes a change a kill
// interrupted and removes every temporary file of ours. The cuts of one intent go together:
// unless every file reached its size after, all are cut back. A folder without an intent is left
// as it is apart from those temporary files.
Mended mend(const QString& folderPath);

}  // namespace change_intent
