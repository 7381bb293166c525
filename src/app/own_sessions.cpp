// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/own_sessions.h"

#include "classroom/outbox.h"
#include "classroom/own_outbox.h"
#include "core/run_time_error.h"
#include "widgets/event_handler.h"
#include "widgets/message_boxes.h"

namespace {

constexpr int kRetryMilliseconds = 30000;

}  // namespace

OwnSessions::OwnSessions(const WorkFolder& folder) : folder_(folder) {
    retryTimer_.setInterval(kRetryMilliseconds);
    connect(&retryTimer_, &QTimer::timeout, this, [this] { runHandler([this] { recordKept(); }); });
    retryTimer_.start();
}

namespace {

// How many sessions the outbox keeps; one that cannot be listed counts as empty.
std::size_t keptIn(const Outbox& box) {
    try {
        return box.ids().size();
    } catch (const RunTimeError&) {
        return 0;
    }
}

}  // namespace

void OwnSessions::record(const FinishedSession& finished) {
    Outbox box(own_outbox::folderFor(folder_));
    const std::size_t keptBefore = keptIn(box);
    try {
        own_outbox::recordOrKeep(folder_, box, finished);
    } catch (const RunTimeError& error) {
        if (keptIn(box) <= keptBefore) {
            throw;
        }
        // Kept: the student goes on to the grade and the review.
        message_boxes::showInformation(error.message());
    }
}

void OwnSessions::recordKept() {
    // Tried again later: a kept session that cannot be recorded now never stops a start.
    try {
        Outbox box(own_outbox::folderFor(folder_));
        if (!box.ids().empty()) {
            own_outbox::recordKept(folder_, box);
        }
    } catch (const RunTimeError&) {
        return;
    }
}
