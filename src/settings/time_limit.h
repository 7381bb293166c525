#pragma once
// What the settings dialog's time boxes and "Применить" do to the current time settings and
// the countdown's counters.

struct ProgramState;

namespace time_limit {

inline constexpr int kMaxMinutes = 100;

// "Время ответа" ticked: the limit is on and the countdown is set to the current minutes.
void switchOn(ProgramState& state, bool clockBoxTicked);
// "Время ответа" unticked: no limit, no clock, no minutes left.
void switchOff(ProgramState& state);
// "Показывать время" changed.
void setShowClock(ProgramState& state, bool limitBoxTicked, bool clockBoxTicked);
// Reads timdat.dat into the current time settings; when the limit is on, the countdown is set
// to its minutes. Throws "File not found" / "Read beyond end of file" before changing anything.
void load(ProgramState& state);
// "Применить": stores minutes with the current flags as the only record of timdat.dat.
void apply(ProgramState& state, int minutes);

}  // namespace time_limit
