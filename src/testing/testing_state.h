// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the testing subsystem keeps for the run.

#include "testing/session_state.h"

struct TestingState {
    // The testing window's session; survives closing the window.
    SessionState session;
};
