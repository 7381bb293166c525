// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings dialog's time boxes and "Применить" do to the current time settings and
// the countdown's counters.

struct SettingsState;
class WorkFolder;

namespace time_limit {

inline constexpr int kMaxMinutes = 100;

// "Время ответа" ticked: the limit is on and the countdown is set to the current minutes.
void switchOn(SettingsState& settings, bool clockBoxTicked);
// "Время ответа" unticked: no limit, no clock, no minutes left.
void switchOff(SettingsState& settings);
// "Показывать время" changed.
void setShowClock(SettingsState& settings, bool limitBoxTicked, bool clockBoxTicked);
// Reads folder's timdat.dat into the current time settings; when the limit is on, the
// countdown is set to its minutes. Throws "File not found" / "Read beyond end of file" before
// changing anything.
void load(SettingsState& settings, const WorkFolder& folder);
// "Применить": stores minutes with the current flags as the only record of folder's
// timdat.dat.
void apply(SettingsState& settings, const WorkFolder& folder, int minutes);

}  // namespace time_limit
