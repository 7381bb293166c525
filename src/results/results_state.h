// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the results subsystem keeps for the run.

#include "results/question_table.h"

struct ResultsState {
    // The statistics window's per-question table of its last computation.
    QuestionTable statisticsTable;
};
