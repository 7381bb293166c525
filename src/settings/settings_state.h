// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the run: those last read or being validated (fn.dat, timdat.dat), and the
// countdown that Применить sets and a testing session runs down.

#include "settings/settings_records.h"

struct SettingsState {
    TestSettingsRecord currentTestSettings;
    TimeSettingsRecord currentTimeSettings;

    // Countdown of a session with a time limit.
    int remainingMinutes = 0;
    int remainingSeconds = 0;
};
