#include "testing/results_files.h"

#include "core/record_file.h"
#include "core/work_folder.h"

namespace results_files {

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

}  // namespace results_files
