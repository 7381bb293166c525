// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finished sessions that are not yet where they belong: at a station, sessions not yet in the
// class's inbox; at the teacher's computer, sessions not yet written to the working folder. A
// session is kept (written, synced) before the student sees the grade, and removed only after
// it is stored for good. Beside the outbox lies the station's id, chosen once, and the folder
// "refused" with the sessions the class would not take, each whole with its reason.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "classroom/class_transport.h"

struct ClassSession;

class Outbox {
public:
    // folder: the outbox's own folder, made when missing.
    explicit Outbox(const QString& folder);

    QString folder() const { return folder_; }

    // Keeps the session durably under its id. Throws a RunTimeError when it cannot.
    void keep(const ClassSession& session);
    // The ids of the kept sessions, oldest first.
    std::vector<QString> ids() const;
    // The kept session's file; empty when it is gone.
    QByteArray read(const QString& id) const;
    void remove(const QString& id);

    // The folder beside the outbox where refused sessions lie.
    QString refusedFolder() const;
    // Moves the kept session to the refused folder, with reason in a text file beside it
    // ("session-<id>.txt"). Throws a RunTimeError when it cannot; the session then stays.
    void refuse(const QString& id, const QString& reason);
    // The ids of the refused sessions, in no particular order.
    std::vector<QString> refusedIds() const;

private:
    QString folder_;
};

namespace outbox {

// Where a station keeps its outbox and id: the folder the administrator set in the class
// configuration, else zachet/station in the user's XDG state folder (~/.local/state).
QString defaultStationFolder();
// The station's id in stationFolder, chosen and written the first time it is asked for.
QString stationId(const QString& stationFolder);
// False when path lies on a network or FUSE file system (or one of unknown kind), where an
// outbox could vanish with the share it was to outlast.
bool isOnLocalDisk(const QString& path);

struct SendOutcome {
    int sent = 0;
    int left = 0;
    QString error;  // the first failure's message; empty when every session went
    int refused = 0;  // sessions the class would not take, moved to the refused folder
    QString refusal;  // the first refusal's message
    // The class's verdicts on the sessions sent, by session id, for a class that grades.
    std::vector<std::pair<QString, SessionVerdict>> verdicts;
    // The sessions the class refused, moved to the refused folder.
    std::vector<QString> refusedIds;
};
// Sends every kept session through the transport, oldest first, removing each once it is
// stored there. A session the class refuses (ClassTransport::refused) is moved to the
// refused folder and the next one goes; any other failure stops the sending, every session
// left kept.
SendOutcome sendKept(Outbox& box, ClassTransport& transport);

}  // namespace outbox
