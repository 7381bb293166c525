// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/results_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/system_error_text.h"
#include "core/work_folder.h"

namespace results_files {

namespace {

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The message names the file without its folder.
QString failedWriteText(const atomic_write::Failure& failure) {
    return RunTimeError::writeFailed(fileNameOf(failure.path),
                                     system_error_text::reason(failure.errorCode))
        .message();
}

const QString kNotRecorded = QStringLiteral("\nРезультат этого тестирования не записан.");

RunTimeError notRecorded(const atomic_write::Failure& failure) {
    return RunTimeError(failedWriteText(failure) + kNotRecorded);
}

// A results file that is gone or cannot be read, most often because the working folder went
// with a removed stick or a lost share.
RunTimeError notFound(const QString& path) {
    const QFileInfo info(path);
    return RunTimeError(
        QStringLiteral("Файл %1 не найден или не читается в папке %2: возможно, папка стала "
                       "недоступна (извлечён носитель, отключена сеть).")
            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())) +
        kNotRecorded);
}

// A damaged sessions.dat is never written over: the teacher moves it away and a new one is
// started, so that nothing it holds is lost.
RunTimeError damagedSessions(const QString& path, const QString& what) {
    return RunTimeError(
        QStringLiteral("Файл %1 повреждён: %2.\nПереименуйте его или перенесите из рабочей "
                       "папки, и при следующем тестировании будет начат новый файл.")
            .arg(fileNameOf(path), what));
}

void prepareSessionsFile(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a link to a missing target counts as absent; isSymLink() catches
    // it, and it is refused below as not being a file instead of being replaced by a new one.
    if (!info.exists() && !info.isSymLink()) {
        whole_file::rewrite(path, QByteArray());
        return;
    }
    if (!info.isFile()) {
        throw damagedSessions(path, QStringLiteral("это не файл"));
    }
    // An empty file passes, since 0 is a multiple of the record size. A leftover fragment is
    // refused here, before an append could write over it.
    if (info.size() % SessionRecord::kSize != 0) {
        throw damagedSessions(path, QStringLiteral("его длина (%1 байт) не кратна длине записи "
                                                   "(%2 байт)")
                                        .arg(info.size())
                                        .arg(SessionRecord::kSize));
    }
}

}  // namespace

void appendStatistics(const WorkFolder& folder, const std::vector<StatisticsRecord>& records) {
    record_file::append(folder.file(kStatisticsFile), StatisticsRecord::kSize,
                        record_file::encodeAll(records));
}

std::vector<StatisticsRecord> readStatistics(const WorkFolder& folder) {
    return record_file::readRecords<StatisticsRecord>(folder.file(kStatisticsFile));
}

void scanStatistics(const WorkFolder& folder,
                    const std::function<void(const StatisticsRecord::View&)>& visit) {
    record_file::forEachRecord(folder.file(kStatisticsFile), StatisticsRecord::kSize,
                               [&](const char* data) { visit(StatisticsRecord::view(data)); });
}

void emptyStatistics(const WorkFolder& folder) {
    record_file::rewrite(folder.file(kStatisticsFile), {});
}

void appendJournalEntry(const WorkFolder& folder, const JournalRecord& record) {
    record_file::append(folder.file(kJournalFile), JournalRecord::kSize, {record.encode()});
}

std::vector<JournalRecord> readJournal(const WorkFolder& folder) {
    return record_file::readRecords<JournalRecord>(folder.file(kJournalFile));
}

void scanJournal(const WorkFolder& folder,
                 const std::function<void(const JournalRecord::View&)>& visit) {
    record_file::forEachRecord(folder.file(kJournalFile), JournalRecord::kSize,
                               [&](const char* data) { visit(JournalRecord::view(data)); });
}

void emptyJournal(const WorkFolder& folder) {
    record_file::rewrite(folder.file(kJournalFile), {});
}

void prepareSessions(const WorkFolder& folder) {
    prepareSessionsFile(folder.file(kSessionsFile));
}

void scanSessions(const WorkFolder& folder,
                  const std::function<void(const SessionRecord::View&)>& visit,
                  const std::function<void(qint64 number)>& damaged) {
    const QString path = folder.file(kSessionsFile);
    // The same test as in prepareSessionsFile(), but reading creates nothing: an absent file
    // simply yields no records.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return;
    }
    if (!info.isFile()) {
        throw damagedSessions(path, QStringLiteral("это не файл"));
    }
    qint64 number = 0;
    record_file::forEachRecord(path, SessionRecord::kSize, [&](const char* data) {
        // Damaged records are counted too, so the number stays the record's place in the file.
        ++number;
        if (SessionRecord::isWhole(data)) {
            visit(SessionRecord::view(data));
        } else {
            damaged(number);
        }
    });
    // After two whole records and a fragment, number is 2 and the fragment is reported as record
    // 3.
    if (info.size() % SessionRecord::kSize != 0) {
        damaged(number + 1);  // the fragment at the end
    }
}

// All or nothing: the first damaged record throws out of the scan and the records gathered so far
// are dropped. Callers that want to step over damage use scanSessions() with their own handler.
std::vector<SessionRecord> readSessions(const WorkFolder& folder) {
    std::vector<SessionRecord> records;
    scanSessions(
        folder,
        [&](const SessionRecord::View& record) {
            // The view points into the scan's buffer, so the record is decoded into strings of its
            // own before it is kept.
            records.push_back(SessionRecord::decode(record.data));
        },
        [&](qint64 number) {
            throw damagedSessions(folder.file(kSessionsFile),
                                  QStringLiteral("запись %1 не читается").arg(number));
        });
    return records;
}

SessionRecording::SessionRecording(const WorkFolder& folder)
    : folderPath_(folder.path()),
      statisticsPath_(folder.file(kStatisticsFile)),
      journalPath_(folder.file(kJournalFile)),
      sessionsPath_(folder.file(kSessionsFile)) {}

void SessionRecording::dropAll() {
    pending_.clear();
    for (const QString& path : created_) {
        QFile::remove(path);
    }
    created_.clear();
}

qint64 SessionRecording::endOf(const QString& path, int recordSize) {
    try {
        return record_file::count(path, recordSize) * recordSize;
    } catch (const RunTimeError&) {
        dropAll();
        throw notFound(path);
    }
}

void SessionRecording::keep(const QString& path, int recordSize, const QByteArray& contents) {
    const auto kept =
        std::find_if(pending_.begin(), pending_.end(),
                     [&](const change_intent::InPlaceWrite& write) { return write.path == path; });
    if (kept != pending_.end()) {
        kept->contents += contents;
        return;
    }
    const qint64 at = endOf(path, recordSize);
    pending_.push_back({path, at, contents});
}

void SessionRecording::createWhenMissing(const QString& path) {
    const QFileInfo before(path);
    if (before.exists() || before.isSymLink()) {
        return;
    }
    try {
        whole_file::rewrite(path, QByteArray());
    } catch (const RunTimeError& error) {
        dropAll();
        throw RunTimeError(error.message() + kNotRecorded);
    }
    created_.push_back(path);
}

void SessionRecording::appendStatistics(const std::vector<StatisticsRecord>& records) {
    keep(statisticsPath_, StatisticsRecord::kSize,
         record_file::joined(record_file::encodeAll(records)));
}

void SessionRecording::appendJournalEntry(const JournalRecord& record) {
    keep(journalPath_, JournalRecord::kSize, record.encode());
}

void SessionRecording::appendSession(const SessionRecord& record) {
    const QFileInfo before(sessionsPath_);
    const bool missing = !before.exists() && !before.isSymLink();
    try {
        prepareSessionsFile(sessionsPath_);
    } catch (const RunTimeError& error) {
        dropAll();
        throw RunTimeError(error.message() + kNotRecorded);
    }
    if (missing) {
        created_.push_back(sessionsPath_);
    }
    keep(sessionsPath_, SessionRecord::kSize, record.encode());
}

void SessionRecording::appendRecords(const QString& fileName, int recordSize,
                                     const QByteArray& records) {
    const QString path = QDir(folderPath_).absoluteFilePath(fileName);
    createWhenMissing(path);
    keep(path, recordSize, records);
}

void SessionRecording::commit() {
    const std::vector<change_intent::InPlaceWrite> writes = std::move(pending_);
    pending_.clear();
    if (const atomic_write::Failure failure = change_intent::writeAllInPlace(writes)) {
        dropAll();  // the folder stays as the session found it
        throw notRecorded(failure);
    }
    created_.clear();
}

void record(const WorkFolder& folder, const FinishedSession& finished) {
    SessionRecording recording(folder);
    recording.appendStatistics(finished.statistics);
    recording.appendJournalEntry(finished.journal);
    recording.appendSession(finished.session);
    recording.commit();
}

}  // namespace results_files
