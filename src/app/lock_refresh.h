// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rewrites the lock record's refreshed time every period on a thread of its own, so that a hung
// share never holds up the window; the program never waits for that thread, not even at exit.

#include <QByteArray>
#include <chrono>
#include <memory>

class LockRefresh {
public:
    // `head`: the record's lines before the refreshed time (see lock_record::head).
    LockRefresh(const QByteArray& lockPath, const QByteArray& head, std::chrono::milliseconds every);
    // Tells the thread to stop and leaves it: a thread stuck in a write to a hung share ends with
    // the program.
    ~LockRefresh();
    LockRefresh(const LockRefresh&) = delete;
    LockRefresh& operator=(const LockRefresh&) = delete;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
