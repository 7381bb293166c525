#pragma once
// Appending to, reading and emptying statistika2.dat and ocenka2.dat. Appends need the file to
// exist ("File not found"); emptying creates or truncates it.

#include <QString>
#include <vector>

#include "testing/results_records.h"

class WorkFolder;

namespace results_files {

inline const QString kStatisticsFile = QStringLiteral("statistika2.dat");
inline const QString kJournalFile = QStringLiteral("ocenka2.dat");

void appendStatistics(const WorkFolder& folder, const std::vector<StatisticsRecord>& records);
std::vector<StatisticsRecord> readStatistics(const WorkFolder& folder);
void emptyStatistics(const WorkFolder& folder);

void appendJournalEntry(const WorkFolder& folder, const JournalRecord& record);
std::vector<JournalRecord> readJournal(const WorkFolder& folder);
void emptyJournal(const WorkFolder& folder);

}  // namespace results_files
