// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session graded elsewhere: a station of a class that keeps the keys asks its questions with
// placeholder keys, and the class's verdict (the grade and each asked question's right
// answers) turns the finished session into the one a station with the keys would have had.

#include <string>
#include <vector>

#include "testing/session_state.h"

namespace session {

// A session finished against placeholder keys waits for its verdict: no grade and no review
// yet, ready for the next student.
void awaitVerdict(SessionState& state);

// keys: bank-order bits (bit k-1: bank answer k is right), one per answered question in asking
// order. rights: whether the class counted each of them right, in the same order; when it is
// not one per key, every answer is scored again from what was chosen, as answering does. Sets
// each answered question's key, takes the outcomes and the grade and leaves the session as a
// finish with that grade does: ready for the next student after a 5, else reviewing. Throws a
// RunTimeError, changing nothing, when the keys do not match the answered questions.
void applyVerdict(SessionState& state, const std::string& grade, const std::vector<int>& keys,
                  const std::vector<bool>& rights = {});

}  // namespace session
