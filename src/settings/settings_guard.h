#pragma once
// The settings guard: the password in front of the settings dialog.

#include "password/password_guard.h"

class SettingsGuard : public PasswordGuard {
    Q_OBJECT
public:
    SettingsGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
