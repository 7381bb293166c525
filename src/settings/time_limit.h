// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings dialog's time boxes and "Применить" do to the current time settings and
// the countdown's counters, and how the dialog shows and stores a time settings record.

#include <QString>
#include <optional>

#include "settings/settings_records.h"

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
// Reads folder's timdat.dat into the current time settings; when the limit is on, the mirror
// flag follows it and the countdown is set to its minutes. Throws "File not found" / "Read beyond
// end of file" before changing anything.
void load(SettingsState& settings, const WorkFolder& folder);
// "Применить": stores record as the only record of folder's timdat.dat; it becomes the
// current time settings. The countdown's counters are left alone.
void apply(SettingsState& settings, const WorkFolder& folder, const TimeSettingsRecord& record);

// The time settings as the dialog's boxes and minutes show them: no limit (0 minutes) unless
// "Время ответа" is ticked, and the clock only with a limit.
TimeSettingsRecord fromBoxes(bool limitTicked, bool clockTicked, int minutes);

// How the dialog shows a stored record: "Время ответа" ticked whenever a session would run a
// countdown or the limit flag is set, so that a limit in force is never shown as none.
struct Shown {
    bool limitTicked = false;
    bool clockTicked = false;
    int minutes = 0;
};
Shown shownFor(const TimeSettingsRecord& record);

// The minutes of the field's text: a whole number from 0 to kMaxMinutes, blanks around it
// allowed; none for anything else.
std::optional<int> minutesOf(const QString& text);

// What "Применить" tells the teacher it stored.
QString storedNotice(const TimeSettingsRecord& record);

}  // namespace time_limit
