// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The changes the kill test makes to a working folder, one numbered step at a time: saving a
// bank, naming a new test, choosing one, merging (an added test, then the merged test named),
// saving the test settings and a student's whole session, recorded in three results files. A run
// with the same seed on a folder in the same state takes the same steps, so the test replays what
// the killed child was doing.

#include <cstdint>
#include <random>

#include "core/work_folder.h"

class KillSteps {
public:
    KillSteps(WorkFolder folder, std::uint32_t seed)
        : folder_(std::move(folder)), seed_(seed), random_(seed) {}

    void step(int index);

private:
    WorkFolder folder_;
    std::uint32_t seed_;
    std::mt19937 random_;
    bool nameTheMerge_ = false;
};
