// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the edit guard leaves for the main window's create and correct flows.

#include "password/typed_password.h"

struct EditGuardState {
    // The edit guard's entry at its last OK, cut to 20 characters; wiped when the check that
    // follows the guard is over.
    TypedPassword typedPassword;
    // The edit guard accepted the password in its current showing.
    bool editGuardAccepted = false;
};
