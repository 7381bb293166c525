// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's computer's own sessions: recorded in the working folder, or, when that cannot be
// written, kept in the own outbox and recorded when the folder is back (tried every 30 seconds
// and before each start).

#include <QObject>
#include <QTimer>

#include "core/work_folder.h"
#include "testing/finished_session.h"

class OwnSessions : public QObject {
public:
    explicit OwnSessions(const WorkFolder& folder);

    // Records the session; a session kept for later is told in a message and is no error.
    // Throws when it can be neither recorded nor kept.
    void record(const FinishedSession& finished);
    // Records the kept sessions that the folder takes now; what it cannot take waits.
    void recordKept();

private:
    WorkFolder folder_;
    QTimer retryTimer_;
};
