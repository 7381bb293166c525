#pragma once
// The statistics guard: the password in front of emptying statistika2.dat, which is then
// confirmed and kept as a dated copy first.

#include "password/password_guard.h"

class TPasswordDlg123 : public PasswordGuard {
    Q_OBJECT
public:
    TPasswordDlg123(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
