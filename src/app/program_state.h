// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values that live for the whole run: each subsystem's own state, composed here and owned
// by main(). A window takes the parts it needs.

#include "core/work_folder.h"
#include "paper/paper_state.h"
#include "password/edit_guard_state.h"
#include "results/results_state.h"
#include "settings/settings_state.h"
#include "testing/testing_state.h"
#include "topics/topics_state.h"

struct ProgramState : TopicsState,
                      EditGuardState,
                      SettingsState,
                      TestingState,
                      ResultsState,
                      PaperState {
    explicit ProgramState(WorkFolder workFolder) : folder(std::move(workFolder)) {}

    WorkFolder folder;
    // Records of danye.dat counted at start; only start-up uses it.
    int questionCount = 0;
};
