#pragma once
// Appending to, reading and emptying statistika2.dat and ocenka2.dat. Appends need the file to
// exist ("File not found"); emptying creates or truncates it.

#include <QString>
#include <functional>
#include <vector>

#include "testing/results_records.h"

class WorkFolder;

namespace results_files {

inline const QString kStatisticsFile = QStringLiteral("statistika2.dat");
inline const QString kJournalFile = QStringLiteral("ocenka2.dat");

void appendStatistics(const WorkFolder& folder, const std::vector<StatisticsRecord>& records);
std::vector<StatisticsRecord> readStatistics(const WorkFolder& folder);
// Calls visit for each record in order, reading the file a chunk at a time; each view is valid
// only during its call.
void scanStatistics(const WorkFolder& folder,
                    const std::function<void(const StatisticsRecord::View&)>& visit);
void emptyStatistics(const WorkFolder& folder);

void appendJournalEntry(const WorkFolder& folder, const JournalRecord& record);
std::vector<JournalRecord> readJournal(const WorkFolder& folder);
void scanJournal(const WorkFolder& folder,
                 const std::function<void(const JournalRecord::View&)>& visit);
void emptyJournal(const WorkFolder& folder);

// Records one finished session: its statistics records, then its journal line, so that the
// session is in both files or in neither. A failed write of either cuts both files back to the
// whole records they held before and throws a message naming the file and the reason and
// saying that the session's result was not recorded. A missing file throws "File not found"
// as any append does, and what was recorded before it stays.
class SessionRecording {
public:
    explicit SessionRecording(const WorkFolder& folder);

    void appendStatistics(const std::vector<StatisticsRecord>& records);
    void appendJournalEntry(const JournalRecord& record);

private:
    QString statisticsPath_;
    QString journalPath_;
    qint64 statisticsEnd_ = -1;  // where this session's statistics begin, once written
};

}  // namespace results_files
