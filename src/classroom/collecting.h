// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking a class's finished sessions into the teacher's working folder. Reading and removing
// class files runs on a worker thread (fetch, settle); checking and recording runs where every
// other change to the working folder runs, one change at a time (record).
//
// A session is taken when the teacher's own copy of the publication it names exists, its
// questions and answers are that publication's, and grading its recorded answers again against
// that copy gives its outcomes and grade. Its journal line, statistics records and session
// record are appended as one change, together with its id in the taken list, which is kept for
// good (clearing the journal or the statistics leaves it), so that a session is recorded once.

#include <QByteArray>
#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "classroom/class_session.h"
#include "classroom/publication.h"

class ClassTransport;
class WorkFolder;

namespace collecting {

// The taken list: one 32-byte record (the id's hexadecimal digits) per taken session.
inline const QString kTakenFile = QStringLiteral("sessions-taken.dat");
// The teacher's copies of its publications, inside the working folder.
inline const QString kPublicationsFolder = QStringLiteral("publications");

// The id naming this teacher's program as a class's owner, chosen once and kept in the working
// folder.
QString teacherId(const WorkFolder& folder);
// Keeps the teacher's own copy of a publication before it goes out.
void keepPublication(const WorkFolder& folder, const Publication& publication);
std::optional<Publication> ownPublication(const WorkFolder& folder, const QString& id);
std::set<QString> takenIds(const WorkFolder& folder);

// Why a session does not hold against its publication; empty when it holds.
QString mismatch(const Publication& publication, const ClassSession& session);

struct Fetched {
    QString id;
    QByteArray bytes;
};
// Reads up to max waiting sessions, and no more than kBatchBytes of them, leaving out those in
// skip. Throws when the class folder cannot be listed.
inline constexpr qint64 kBatchBytes = qint64(64) << 20;
std::vector<Fetched> fetch(ClassTransport& transport, int max,
                           const std::set<QString>& skip = {});

struct Verdict {
    // NotOurs: of a publication this teacher did not make, found while the class is not this
    // teacher's (after Закончить); left in the class for whoever holds it now.
    enum class Kind { Taken, AlreadyTaken, SetAside, NotOurs };
    Kind kind = Kind::Taken;
    QString id;
    QString student;  // as the file names the student; empty when it cannot be read
    QString computer;
    QString reason;   // why a session was set aside
};
// Checks every fetched session and records those that hold in one change. Throws a RunTimeError
// naming the file when the working folder cannot be written; then nothing is recorded and the
// sessions stay in the class for the next try. classIsOurs: this teacher holds the class now,
// so that a session of another publication is set aside rather than left.
std::vector<Verdict> record(const WorkFolder& folder, const std::vector<Fetched>& sessions,
                            bool classIsOurs = true);
// Removes from the class what was recorded or recorded before, sets aside what was refused,
// and leaves what is not ours.
void settle(ClassTransport& transport, const std::vector<Verdict>& verdicts);

}  // namespace collecting
