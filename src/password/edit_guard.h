#pragma once
// The edit guard in front of creating and correcting a test; it reports its outcome through
// the program state instead of acting itself. The typed password it leaves there is wiped when
// the guard opens again, when it is cancelled or refused, and by the main window once its own
// check is over.

#include "password/password_guard.h"

class EditGuard : public PasswordGuard {
    Q_OBJECT
public:
    EditGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    // Keeps the entry, cut to 20 characters, in the program state for the main window's check
    // and empties the field at once.
    bool entryMatches(const password_store::StoredPassword& stored) override;
    void onMatch() override;
    // A refused entry is of no further use: the main window checks only an accepted one.
    void onMismatch() override;
    void onCancelled() override;
    void showEvent(QShowEvent* event) override;
};
