// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/time_limit.h"

#include "settings/settings_files.h"
#include "settings/settings_state.h"

namespace time_limit {

namespace {

void setCountdownToLimit(SettingsState& settings) {
    // A limit of 20 gives 20 minutes and 1 second.
    settings.remainingMinutes = settings.currentTimeSettings.minutes;
    settings.remainingSeconds = 1;
}

}  // namespace

void switchOn(SettingsState& settings, bool clockBoxTicked) {
    TimeSettingsRecord& current = settings.currentTimeSettings;
    current.timeLimitOn = true;
    current.timeLimitMirror = true;
    setCountdownToLimit(settings);
    // An unticked box leaves showClock as it was; it is not cleared here.
    if (clockBoxTicked) {
        current.showClock = true;
    }
}

void switchOff(SettingsState& settings) {
    TimeSettingsRecord& current = settings.currentTimeSettings;
    // currentTimeSettings.minutes is kept, so a later switchOn counts from the same limit.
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
        // As ticking "Время ответа" does.
        settings.currentTimeSettings.timeLimitMirror = true;
        setCountdownToLimit(settings);
    }
}

void apply(SettingsState& settings, const WorkFolder& folder, const TimeSettingsRecord& record) {
    settings_files::saveTimeSettings(folder, record);
    settings.currentTimeSettings = record;
}

TimeSettingsRecord fromBoxes(bool limitTicked, bool clockTicked, int minutes) {
    TimeSettingsRecord record;
    record.minutes = limitTicked ? minutes : 0;
    record.timeLimitOn = limitTicked;
    record.timeLimitMirror = limitTicked;
    record.showClock = limitTicked && clockTicked;
    return record;
}

Shown shownFor(const TimeSettingsRecord& record) {
    Shown shown;
    shown.limitTicked = record.timeLimitOn || record.minutes > 0;
    shown.clockTicked = shown.limitTicked && record.showClock;
    shown.minutes = record.minutes;
    return shown;
}

std::optional<int> minutesOf(const QString& text) {
    const QString number = text.trimmed();
    if (number.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool isNumber = false;
    const int minutes = number.toInt(&isNumber);
    if (!isNumber || minutes > kMaxMinutes) {
        return std::nullopt;
    }
    return minutes;
}

QString storedNotice(const TimeSettingsRecord& record) {
    if (record.minutes <= 0) {
        return QStringLiteral("Сохранено: время ответа не ограничено.");
    }
    return QStringLiteral("Сохранено время ответа: %1 мин.\n%2")
        .arg(record.minutes)
        .arg(record.showClock ? QStringLiteral("Ученик видит оставшееся время.")
                              : QStringLiteral("Оставшееся время ученику не показывается."));
}

}  // namespace time_limit
