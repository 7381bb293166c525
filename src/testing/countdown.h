// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countdown of a session with a time limit: the remaining minutes and seconds of the
// settings state, counted down once a second, shown as "mm:ss".

#include <string>

struct SettingsState;

namespace countdown {

// A limit of at least one minute in the current time settings runs a countdown.
bool hasLimit(const SettingsState& settings);

// The counters at the start of a countdown: the limit's minutes and 1 second, so the first
// tick shows the whole limit.
void arm(SettingsState& settings);

struct Tick {
    std::string text;  // "mm:ss" after this tick
    bool timeUp = false;
    bool announced = false;  // a screen reader is told the time this tick shows
};

// One second passes; when minutes and seconds have both run out, the time is up.
Tick tick(SettingsState& settings);

// Whether the time shown as minutes:seconds is told to a screen reader: each whole minute, and
// every ten seconds of the last minute. The time-out itself is told by its own notice.
bool isAnnounced(int minutes, int seconds);

// "04:07", "12:30": two digits at least for each part, cut to 20 characters.
std::string remainingTimeText(int minutes, int seconds);

}  // namespace countdown
