// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topic list temy.dat (a plain sequence of TopicRecord) and the names of topic files.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "topics/topic_record.h"

class WorkFolder;

namespace topic_list {

inline const QString kListFile = QStringLiteral("temy.dat");

QString listPath(const WorkFolder& folder);

// Every record in file order ("File not found" when temy.dat is missing).
std::vector<TopicRecord> read(const WorkFolder& folder);
std::vector<std::string> names(const WorkFolder& folder);

// 1 + the largest number in the list, or 1 for an empty list.
std::int32_t nextNumber(const std::vector<TopicRecord>& records);
std::string topicFileName(std::int32_t number);

// Only "dannye<digits>.dat" names a topic file; anything else read from temy.dat (a path, an
// empty field) is treated as a missing topic file.
bool isTopicFileName(const std::string& fileName);

// Positions of the first and of the last record carrying exactly this name.
std::optional<std::size_t> firstWithName(const std::vector<TopicRecord>& records,
                                         const std::string& name);
std::optional<std::size_t> lastWithName(const std::vector<TopicRecord>& records,
                                        const std::string& name);

// The file name in the last record of temy.dat carrying exactly this name, found in the file's
// bytes without decoding the other records ("File not found" when temy.dat is missing).
std::optional<std::string> fileNameOfLastWithName(const WorkFolder& folder,
                                                  const std::string& name);

void append(const WorkFolder& folder, const TopicRecord& record);

// Moves the last record into position and cuts the file after it, in one atomic rewrite.
// Returns the records left.
std::vector<TopicRecord> removeAt(const WorkFolder& folder, std::vector<TopicRecord> records,
                                  std::size_t position);

}  // namespace topic_list
