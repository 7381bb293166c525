// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit guard in front of creating and correcting a test; it reports its outcome through
// its state instead of acting itself. The typed password it leaves there is wiped when the
// guard opens again, when it is cancelled or refused, and by the main window once its own check
// is over.

#include <functional>

#include "password/password_guard.h"

struct EditGuardState;

class EditGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard needs from the main window.
    struct Requests {
        // Empties and disables the test text field when the guard is cancelled.
        std::function<void()> clearTestText = [] {};
    };

    EditGuard(const WorkFolder& folder, EditGuardState& editGuardState, Services& services);

    void setRequests(Requests requests);

protected:
    // Keeps the entry, cut to 20 characters, in the guard's state for the main window's check
    // and empties the field at once.
    bool entryMatches(const password_store::StoredPassword& stored) override;
    void onMatch() override;
    // A refused entry is of no further use: the main window checks only an accepted one.
    void onMismatch() override;
    void onCancelled() override;
    void showEvent(QShowEvent* event) override;

private:
    EditGuardState& editGuardState_;
    Requests requests_;
};
