// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the topics subsystem keeps for the run: the active test and the flags of a save's naming.
// Texts are CP1251 bytes, as in the data files.

#include <string>

struct TopicsState {
    // The active test, as in fat.dat (at most 255 characters).
    std::string activeTestName;
    // Set by Создать and by saving a merge; cleared by Корректировать.
    bool newTestFlag = false;
    // Set when the topics window saves a merge; cleared by the naming that follows.
    bool mergeFlag = false;
};
