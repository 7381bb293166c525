// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics/topic_list.h"

#include <algorithm>

#include "core/record_file.h"
#include "core/work_folder.h"

namespace topic_list {

QString listPath(const WorkFolder& folder) {
    return folder.file(kListFile);
}

std::vector<TopicRecord> read(const WorkFolder& folder) {
    return record_file::readRecords<TopicRecord>(listPath(folder));
}

std::vector<std::string> names(const WorkFolder& folder) {
    std::vector<std::string> result;
    for (TopicRecord& record : read(folder)) {
        result.push_back(std::move(record.name));
    }
    return result;
}

std::int32_t nextNumber(const std::vector<TopicRecord>& records) {
    // 64 bits wide, so that adding 1 to 2147483647 does not overflow before the cast.
    std::int64_t largest = 0;
    if (!records.empty()) {
        largest =
            std::max_element(records.begin(), records.end(), [](const auto& a, const auto& b) {
                return a.number < b.number;
            })->number;
    }
    // Wraps only for a damaged list that already holds the largest 32-bit number.
    return static_cast<std::int32_t>(largest + 1);
}

std::string topicFileName(std::int32_t number) {
    return "dannye" + std::to_string(number) + ".dat";
}

bool isTopicFileName(const std::string& fileName) {
    const std::string_view prefix = "dannye";
    const std::string_view suffix = ".dat";
    // Prefix and suffix take 10 characters, so "dannye.dat" is refused: at least one digit must
    // stand between them. "dannye12.dat" leaves "12" to check.
    if (fileName.size() <= prefix.size() + suffix.size() || !fileName.starts_with(prefix) ||
        !fileName.ends_with(suffix)) {
        return false;
    }
    const std::string_view digits = std::string_view(fileName).substr(
        prefix.size(), fileName.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::size_t> firstWithName(const std::vector<TopicRecord>& records,
                                         const std::string& name) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> lastWithName(const std::vector<TopicRecord>& records,
                                        const std::string& name) {
    for (std::size_t i = records.size(); i > 0; --i) {
        if (records[i - 1].name == name) {
            return i - 1;
        }
    }
    return std::nullopt;
}

std::optional<std::string> fileNameOfLastWithName(const WorkFolder& folder,
                                                  const std::string& name) {
    const QByteArray contents = whole_file::read(listPath(folder));
    // The division leaves out an incomplete record at the end: 1040 bytes hold two records, so the
    // search starts with the one at byte 516.
    for (qsizetype i = contents.size() / TopicRecord::kSize; i > 0; --i) {
        const char* record = contents.constData() + (i - 1) * TopicRecord::kSize;
        if (TopicRecord::nameAt(record) == name) {
            // Copied, because the view points into contents, which is gone after the return.
            return std::string(TopicRecord::fileNameAt(record));
        }
    }
    return std::nullopt;
}

void append(const WorkFolder& folder, const TopicRecord& record) {
    record_file::append(listPath(folder), TopicRecord::kSize, {record.encode()});
}

std::vector<TopicRecord> removeAt(const WorkFolder& folder, std::vector<TopicRecord> records,
                                  std::size_t position) {
    // The list must not be empty and position must lie inside it. Removing position 1 from A B C D
    // leaves A D C, so the file order changes; the last record is simply dropped.
    records[position] = records.back();
    records.pop_back();
    record_file::rewrite(listPath(folder), record_file::encodeAll(records));
    return records;
}

}  // namespace topic_list
