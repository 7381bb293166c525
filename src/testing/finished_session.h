// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a finished session leaves in the results files, gathered before anything is
// written, so that it can be recorded in the working folder, kept in an outbox until that
// folder is back, or sent to a class. Texts are CP1251.

#include <vector>

#include "testing/results_records.h"
#include "testing/session_record.h"

struct FinishedSession {
    std::vector<StatisticsRecord> statistics;  // one per answered question, in asking order
    JournalRecord journal;
    SessionRecord session;
    // The bank position (from 1) of each answered question, in asking order.
    std::vector<int> bankNumbers;

    bool operator==(const FinishedSession&) const = default;
};
