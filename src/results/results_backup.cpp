// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_backup.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "testing/results_files.h"
#include "testing/results_records.h"

namespace results_backup {

namespace {

// A dangling symbolic link counts as taken too: writing there would replace it.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A regular file with at least one byte; anything else leaves nothing to keep.
bool holdsData(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

}  // namespace

// Tries the plain dated name first, then counts up from 2: with ocenka2-YYYY-MM-DD.dat present,
// the next is ocenka2-YYYY-MM-DD-2.dat. The name is only found free, not reserved, so it holds as
// long as nothing else takes it before the copy is written.
QString copyName(const WorkFolder& folder, const QString& fileName, const QDate& day) {
    const QFileInfo file(fileName);
    const QString dotSuffix =
        file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString dated = file.completeBaseName() + QLatin1Char('-') + day.toString(Qt::ISODate);
    QString name = dated + dotSuffix;
    for (int n = 2; taken(folder.file(name)); ++n) {
        name = dated + QLatin1Char('-') + QString::number(n) + dotSuffix;
    }
    return name;
}

Clearing plan(const WorkFolder& folder, ResultsFile kind, const QDate& day) {
    Clearing clearing;
    clearing.kind = kind;
    const bool journal = kind == ResultsFile::Journal;
    clearing.fileName = journal ? results_files::kJournalFile : results_files::kStatisticsFile;
    const QString path = folder.file(clearing.fileName);
    clearing.hasData = holdsData(path);
    // A missing or empty file is not counted, and records stays 0.
    if (clearing.hasData) {
        clearing.records =
            record_file::count(path, journal ? JournalRecord::kSize : StatisticsRecord::kSize);
    }
    clearing.copyName = copyName(folder, clearing.fileName, day);
    // Sessions alone are enough to lose something: with empty statistics and a filled
    // sessions.dat, hasData turns true while records stays 0, so the teacher is still asked.
    if (!journal && holdsData(folder.file(results_files::kSessionsFile))) {
        clearing.hasData = true;
        clearing.sessionsCopyName = copyName(folder, results_files::kSessionsFile, day);
    }
    return clearing;
}

// Picks the Russian plural from the last two digits: 21 takes запись and 22 записи, but 11 to 14
// take записей, as do 5 and 111.
QString recordCount(qint64 count) {
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const char* word = "записей";
    if (last == 1 && lastTwo != 11) {
        word = "запись";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        word = "записи";
    }
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString question(const Clearing& clearing) {
    const QString text = clearing.kind == ResultsFile::Journal
                             ? QStringLiteral(
                                   "Удалить из журнала оценок %1?\n"
                                   "Копия журнала останется в файле %2.")
                             : QStringLiteral(
                                   "Удалить из статистики %1 об ответах на вопросы?\n"
                                   "Копия статистики останется в файле %2.");
    QString asked = text.arg(recordCount(clearing.records), clearing.copyName);
    if (!clearing.sessionsCopyName.isEmpty()) {
        asked += QStringLiteral("\nКопия записей для анализа вопросов останется в файле %1.")
                     .arg(clearing.sessionsCopyName);
    }
    return asked;
}

namespace {

// Copies the file when it holds data; a failure says that `cleared` was not cleared.
// True when a copy was written.
bool keepCopy(const WorkFolder& folder, const QString& fileName, const QString& copyName,
              const QString& cleared) {
    const QString path = folder.file(fileName);
    if (!holdsData(path)) {
        return false;
    }
    try {
        whole_file::copy(path, folder.file(copyName));
    } catch (const RunTimeError& error) {
        // The copy's own error comes first, then a line naming `cleared`, which for sessions.dat
        // is the statistics file the teacher asked to clear.
        throw RunTimeError(error.message() + QStringLiteral("\nФайл %1 не очищен.").arg(cleared));
    }
    return true;
}

}  // namespace

// A throw from keepCopy() skips the rewrite, which is what keeps the file's bytes.
void keepCopyAndEmpty(const WorkFolder& folder, const QString& fileName, const QString& copyName) {
    keepCopy(folder, fileName, copyName, fileName);
    whole_file::rewrite(folder.file(fileName), QByteArray());
}

void clear(const WorkFolder& folder, const Clearing& clearing) {
    const QString sessionsPath = folder.file(results_files::kSessionsFile);
    // A sessions.dat that is not a file (an old folder has none) is left as it is.
    if (clearing.kind == ResultsFile::Journal || !QFileInfo(sessionsPath).isFile()) {
        keepCopyAndEmpty(folder, clearing.fileName, clearing.copyName);
        return;
    }
    // Remembers whether this call wrote the statistics copy, for the undo below.
    const bool copied = keepCopy(folder, clearing.fileName, clearing.copyName, clearing.fileName);
    if (!clearing.sessionsCopyName.isEmpty()) {
        try {
            keepCopy(folder, results_files::kSessionsFile, clearing.sessionsCopyName,
                     clearing.fileName);
        } catch (const RunTimeError&) {
            // Without the sessions copy nothing gets cleared, so the statistics copy just made is
            // removed; when none was written, there is nothing to undo.
            if (copied) {
                QFile::remove(folder.file(clearing.copyName));
            }
            throw;
        }
    }
    // Reached only once each needed copy exists.
    whole_file::rewriteAll(
        {{folder.file(clearing.fileName), QByteArray()}, {sessionsPath, QByteArray()}});
}

}  // namespace results_backup
