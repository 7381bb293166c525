// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal guard: the password in front of emptying the grade journal ocenka2.dat, which is
// then confirmed and kept as a dated copy first.

#include <functional>

#include "password/password_guard.h"

class JournalGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the journal window.
    struct Requests {
        // The journal was emptied: the window's list goes blank.
        std::function<void()> clearJournalList = [] {};
    };

    JournalGuard(const WorkFolder& folder, Services& services);
    void setRequests(Requests requests);

protected:
    void onMatch() override;

private:
    Requests requests_;
};
