// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/time_limit.h"

#include "settings/settings_files.h"
#include "settings/settings_state.h"

namespace time_limit {

namespace {

void setCountdownToLimit(SettingsState& settings) {
    settings.remainingMinutes = settings.currentTimeSettings.minutes;
    settings.remainingSeconds = 1;
}

}  // namespace

void switchOn(SettingsState& settings, bool clockBoxTicked) {
    TimeSettingsRecord& current = settings.currentTimeSettings;
    current.timeLimitOn = true;
    current.timeLimitMirror = true;
    setCountdownToLimit(settings);
    if (clockBoxTicked) {
        current.showClock = true;
    }
}

void switchOff(SettingsState& settings) {
    TimeSettingsRecord& current = settings.currentTimeSettings;
    current.timeLimitOn = false;
    current.timeLimitMirror = false;
    current.showClock = false;
    settings.remainingMinutes = 0;
}

void setShowClock(SettingsState& settings, bool limitBoxTicked, bool clockBoxTicked) {
    settings.currentTimeSettings.showClock = limitBoxTicked && clockBoxTicked;
}

void load(SettingsState& settings, const WorkFolder& folder) {
    settings.currentTimeSettings = settings_files::readTimeSettings(folder);
    if (settings.currentTimeSettings.timeLimitOn) {
        setCountdownToLimit(settings);
    }
}

void apply(SettingsState& settings, const WorkFolder& folder, int minutes) {
    settings.currentTimeSettings.minutes = minutes;
    settings_files::saveTimeSettings(folder, settings.currentTimeSettings);
}

}  // namespace time_limit
