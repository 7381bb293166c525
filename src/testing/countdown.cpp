#include "testing/countdown.h"

#include "core/short_string.h"
#include "state/program_state.h"

namespace countdown {

namespace {

std::string twoDigits(int value) {
    return value <= 9 && value >= 0 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

bool hasLimit(const ProgramState& state) {
    return state.currentTimeSettings.minutes > 0;
}

void arm(ProgramState& state) {
    state.remainingMinutes = state.currentTimeSettings.minutes;
    state.remainingSeconds = 1;
}

Tick tick(ProgramState& state) {
    Tick result;
    --state.remainingSeconds;
    result.text = remainingTimeText(state.remainingMinutes, state.remainingSeconds);
    result.announced = isAnnounced(state.remainingMinutes, state.remainingSeconds);
    if (state.remainingMinutes > 0 || state.remainingSeconds > 0) {
        if (state.remainingSeconds <= 0 && state.remainingMinutes > 0) {
            state.remainingSeconds = 60;
            --state.remainingMinutes;
        }
        return result;
    }
    result.timeUp = true;
    return result;
}

bool isAnnounced(int minutes, int seconds) {
    if (minutes > 0) {
        return seconds == 0;
    }
    return minutes == 0 && seconds > 0 && seconds % 10 == 0;
}

std::string remainingTimeText(int minutes, int seconds) {
    return short_string::cut(twoDigits(minutes) + ":" + twoDigits(seconds), 20);
}

}  // namespace countdown
