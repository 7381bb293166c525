// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings guard: the password in front of the settings dialog.

#include <functional>

#include "password/password_guard.h"

class SettingsGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the rest of the program.
    struct Requests {
        // A matching password: the settings dialog, modal, on top of the guard.
        std::function<void()> openSettings = [] {};
    };

    SettingsGuard(const WorkFolder& folder, Services& services);

    void setRequests(Requests requests);

protected:
    void onMatch() override;

private:
    Requests requests_;
};
