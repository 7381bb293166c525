// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/countdown.h"

#include "core/short_string.h"
#include "settings/settings_state.h"

namespace countdown {

namespace {

std::string twoDigits(int value) {
    // A negative value is left unpadded.
    return value <= 9 && value >= 0 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

bool hasLimit(const SettingsState& settings) {
    return settings.currentTimeSettings.minutes > 0;
}

void arm(SettingsState& settings) {
    settings.remainingMinutes = settings.currentTimeSettings.minutes;
    settings.remainingSeconds = 1;
}

Tick tick(SettingsState& settings) {
    Tick result;
    --settings.remainingSeconds;
    // The text is taken before the borrow below. With a limit of 2 minutes, armed as 2 and 1, the
    // first tick shows 02:00 and stores 1 and 60; the next shows 01:59. Borrowing first would show
    // 01:60.
    result.text = remainingTimeText(settings.remainingMinutes, settings.remainingSeconds);
    result.announced = isAnnounced(settings.remainingMinutes, settings.remainingSeconds);
    if (settings.remainingMinutes > 0 || settings.remainingSeconds > 0) {
        if (settings.remainingSeconds <= 0 && settings.remainingMinutes > 0) {
            settings.remainingSeconds = 60;
            --settings.remainingMinutes;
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
    // Within the last minute this holds at 50, 40, 30, 20 and 10 seconds.
    return minutes == 0 && seconds > 0 && seconds % 10 == 0;
}

std::string remainingTimeText(int minutes, int seconds) {
    return short_string::cut(twoDigits(minutes) + ":" + twoDigits(seconds), 20);
}

}  // namespace countdown
