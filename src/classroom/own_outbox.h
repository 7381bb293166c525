// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's own sessions whose results could not be written (the working folder gone with
// its stick or share, a full disk): kept in an outbox and recorded when the folder is back.

#include <QString>

#include "testing/finished_session.h"

class Outbox;
class WorkFolder;

namespace own_outbox {

// The outbox of a working folder's own sessions: zachet/own/<a name made from the folder's
// path> in the user's XDG state folder, so that it outlives the folder's share.
QString folderFor(const WorkFolder& folder);

// Records the session in the working folder as one change. When that fails the session is kept
// in the outbox and the message of the thrown RunTimeError says that it waits and will be
// recorded when the folder is back; when it cannot even be kept, the message says so.
void recordOrKeep(const WorkFolder& folder, Outbox& box, const FinishedSession& finished);

// Records every kept session, oldest first, stopping at the first that cannot be written.
// Returns how many were recorded.
int recordKept(const WorkFolder& folder, Outbox& box);

}  // namespace own_outbox
