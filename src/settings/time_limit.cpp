#include "settings/time_limit.h"

#include "settings/settings_files.h"
#include "state/program_state.h"

namespace time_limit {

namespace {

void setCountdownToLimit(ProgramState& state) {
    state.remainingMinutes = state.currentTimeSettings.minutes;
    state.remainingSeconds = 1;
}

}  // namespace

void switchOn(ProgramState& state, bool clockBoxTicked) {
    TimeSettingsRecord& current = state.currentTimeSettings;
    current.timeLimitOn = true;
    current.timeLimitMirror = true;
    setCountdownToLimit(state);
    if (clockBoxTicked) {
        current.showClock = true;
    }
}

void switchOff(ProgramState& state) {
    TimeSettingsRecord& current = state.currentTimeSettings;
    current.timeLimitOn = false;
    current.timeLimitMirror = false;
    current.showClock = false;
    state.remainingMinutes = 0;
}

void setShowClock(ProgramState& state, bool limitBoxTicked, bool clockBoxTicked) {
    state.currentTimeSettings.showClock = limitBoxTicked && clockBoxTicked;
}

void load(ProgramState& state) {
    state.currentTimeSettings = settings_files::readTimeSettings(state.folder);
    if (state.currentTimeSettings.timeLimitOn) {
        setCountdownToLimit(state);
    }
}

void apply(ProgramState& state, int minutes) {
    state.currentTimeSettings.minutes = minutes;
    settings_files::saveTimeSettings(state.folder, state.currentTimeSettings);
}

}  // namespace time_limit
