// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/opening_guard.h"

#include <utility>

OpeningGuard::OpeningGuard(const QString& caption, const QString& objectName,
                           const WorkFolder& folder, Services& services)
    : PasswordGuard(caption, QStringLiteral("Введите &пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services) {
    setObjectName(objectName);
}

void OpeningGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// The guard leaves the screen before the function's own window comes up.
void OpeningGuard::onMatch() {
    hide();
    requests_.open();
}
