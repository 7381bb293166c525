// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appending to, reading and emptying statistika2.dat, ocenka2.dat and sessions.dat. Appends to
// the first two need the file to exist ("File not found"); emptying creates or truncates it.
// sessions.dat came later than the others: an old working folder has none, and it is created
// when first needed.

#include <QString>
#include <functional>
#include <vector>

#include "core/change_intent.h"
#include "testing/finished_session.h"
#include "testing/results_records.h"
#include "testing/session_record.h"

class WorkFolder;

namespace results_files {

inline const QString kStatisticsFile = QStringLiteral("statistika2.dat");
inline const QString kJournalFile = QStringLiteral("ocenka2.dat");
inline const QString kSessionsFile = QStringLiteral("sessions.dat");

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

// Creates sessions.dat empty when it is missing. Throws a message saying what to do when it is
// damaged: not a file, or a length that is not a whole number of records (its bytes stay).
void prepareSessions(const WorkFolder& folder);
// Calls visit for each record in order, a chunk at a time; a missing file has none. A record
// that SessionRecord::isWhole() refuses is passed to damaged (its number, from 1) instead.
void scanSessions(const WorkFolder& folder,
                  const std::function<void(const SessionRecord::View&)>& visit,
                  const std::function<void(qint64 number)>& damaged);
std::vector<SessionRecord> readSessions(const WorkFolder& folder);

// Records one finished session: its statistics records, its journal line and its session
// record, kept until commit() writes them as one change, so that the session is in all three
// files or in none, through a failed write or a kill. A failed write cuts every file back to
// the whole records it held before and throws a message naming the file and the reason and
// saying that the session's result was not recorded. A statistics or journal file that is
// missing or unreadable (the working folder gone with its stick or share) throws a message
// naming it and saying the same, and nothing is written; a missing sessions.dat is created, a
// damaged one refused as prepareSessions() refuses it, and then nothing is written. Several
// sessions may go into one change: records kept for a file follow those kept for it before.
class SessionRecording {
public:
    explicit SessionRecording(const WorkFolder& folder);

    void appendStatistics(const std::vector<StatisticsRecord>& records);
    void appendJournalEntry(const JournalRecord& record);
    void appendSession(const SessionRecord& record);
    // Whole records of recordSize bytes for one more file of the working folder, written in the
    // same change; the file is created empty when missing (and goes again if the change fails).
    void appendRecords(const QString& fileName, int recordSize, const QByteArray& records);
    void commit();

private:
    // Where the records go: after the file's last whole record. A missing or unreadable file
    // throws, and what was kept before is dropped.
    qint64 endOf(const QString& path, int recordSize);
    // Keeps contents for path: after what is kept for it already, else at endOf().
    void keep(const QString& path, int recordSize, const QByteArray& contents);
    // Drops what was kept and the files created for it, so the folder stays as it was.
    void dropAll();
    void createWhenMissing(const QString& path);

    QString folderPath_;
    QString statisticsPath_;
    QString journalPath_;
    QString sessionsPath_;
    std::vector<QString> created_;
    std::vector<change_intent::InPlaceWrite> pending_;
};

// Records one finished session in the working folder as one change, as SessionRecording does.
void record(const WorkFolder& folder, const FinishedSession& finished);

}  // namespace results_files
