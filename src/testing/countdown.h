#pragma once
// The countdown of a session with a time limit: the remaining minutes and seconds of
// ProgramState, counted down once a second, shown as "mm:ss".

#include <string>

struct ProgramState;

namespace countdown {

// A limit of at least one minute in the current time settings runs a countdown.
bool hasLimit(const ProgramState& state);

// The counters at the start of a countdown: the limit's minutes and 1 second, so the first
// tick shows the whole limit.
void arm(ProgramState& state);

struct Tick {
    std::string text;  // "mm:ss" after this tick
    bool timeUp = false;
};

// One second passes; when minutes and seconds have both run out, the time is up.
Tick tick(ProgramState& state);

// "04:07", "12:30": two digits at least for each part, cut to 20 characters.
std::string remainingTimeText(int minutes, int seconds);

}  // namespace countdown
