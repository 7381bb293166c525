#include "testing/results_files.h"

#include "core/record_file.h"
#include "core/work_folder.h"

namespace results_files {

namespace {

template <typename Record>
std::vector<Record> readRecords(const QString& path) {
    std::vector<Record> records;
    for (const QByteArray& bytes : record_file::readAll(path, Record::kSize)) {
        records.push_back(Record::decode(bytes));
    }
    return records;
}

}  // namespace

void appendStatistics(const WorkFolder& folder, const std::vector<StatisticsRecord>& records) {
    std::vector<QByteArray> encoded;
    for (const StatisticsRecord& record : records) {
        encoded.push_back(record.encode());
    }
    record_file::append(folder.file(kStatisticsFile), StatisticsRecord::kSize, encoded);
}

std::vector<StatisticsRecord> readStatistics(const WorkFolder& folder) {
    return readRecords<StatisticsRecord>(folder.file(kStatisticsFile));
}

void emptyStatistics(const WorkFolder& folder) {
    record_file::rewrite(folder.file(kStatisticsFile), {});
}

void appendJournalEntry(const WorkFolder& folder, const JournalRecord& record) {
    record_file::append(folder.file(kJournalFile), JournalRecord::kSize, {record.encode()});
}

std::vector<JournalRecord> readJournal(const WorkFolder& folder) {
    return readRecords<JournalRecord>(folder.file(kJournalFile));
}

void emptyJournal(const WorkFolder& folder) {
    record_file::rewrite(folder.file(kJournalFile), {});
}

}  // namespace results_files
