#include "testing/results_files.h"

#include <QFileInfo>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/system_error_text.h"
#include "core/work_folder.h"

namespace results_files {

namespace {

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

QString failedWriteText(const atomic_write::Failure& failure) {
    return RunTimeError::writeFailed(fileNameOf(failure.path),
                                     system_error_text::reason(failure.errorCode))
        .message();
}

RunTimeError notRecorded(const atomic_write::Failure& failure) {
    return RunTimeError(failedWriteText(failure) +
                        QStringLiteral("\nРезультат этого тестирования не записан."));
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

SessionRecording::SessionRecording(const WorkFolder& folder)
    : statisticsPath_(folder.file(kStatisticsFile)), journalPath_(folder.file(kJournalFile)) {}

void SessionRecording::appendStatistics(const std::vector<StatisticsRecord>& records) {
    const qint64 end =
        record_file::count(statisticsPath_, StatisticsRecord::kSize) * StatisticsRecord::kSize;
    const atomic_write::Failure failure = record_file::tryAppend(
        statisticsPath_, StatisticsRecord::kSize, record_file::encodeAll(records));
    if (failure) {
        throw notRecorded(failure);
    }
    statisticsEnd_ = end;
}

void SessionRecording::appendJournalEntry(const JournalRecord& record) {
    const atomic_write::Failure failure =
        record_file::tryAppend(journalPath_, JournalRecord::kSize, {record.encode()});
    if (!failure) {
        return;
    }
    if (statisticsEnd_ >= 0 && record_file::cutBack(statisticsPath_, statisticsEnd_) != 0) {
        throw RunTimeError(failedWriteText(failure) +
                           QStringLiteral("\nОценка этого тестирования не записана в журнал, "
                                          "а его статистика осталась в файле %1.")
                               .arg(fileNameOf(statisticsPath_)));
    }
    throw notRecorded(failure);
}

}  // namespace results_files
