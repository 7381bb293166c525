// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_guard.h"

#include <utility>

SettingsGuard::SettingsGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Настройка"), QStringLiteral("Введите &пароль и нажмите Ок."),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = false}, folder, services) {
    setObjectName(QStringLiteral("settingsGuard"));
}

void SettingsGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// The settings dialog opens on top of the guard, which closes after it.
void SettingsGuard::onMatch() {
    requests_.openSettings();
}
