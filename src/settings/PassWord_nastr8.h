#pragma once
// The settings guard: the password in front of the settings dialog.

#include "password/password_guard.h"

class TPasswordDlg1234 : public PasswordGuard {
    Q_OBJECT
public:
    TPasswordDlg1234(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
