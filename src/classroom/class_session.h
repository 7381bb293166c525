// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A finished session as one self-contained file: its id, the publication it was drawn from,
// the station and computer, and everything it leaves in the results files.

#include <QByteArray>
#include <QString>

#include "testing/finished_session.h"

struct ClassSession {
    int formatVersion = 0;
    QString id;             // chosen when the session ended
    QString publicationId;  // empty for a session of the teacher's own computer
    QString stationId;      // empty for a session of the teacher's own computer
    QString computer;       // the computer's name, for the class window
    FinishedSession finished;

    bool operator==(const ClassSession&) const = default;
};

namespace class_session {

QByteArray encode(const ClassSession& session);
// Throws a RunTimeError naming what is wrong: not a session file of this program, another
// format version, damaged or cut short.
ClassSession decode(const QByteArray& bytes);

}  // namespace class_session
