#pragma once
// The password guard in front of the paper-test generator.

#include "password/password_guard.h"

class TPasswordDlgTtxtRedak : public PasswordGuard {
    Q_OBJECT
public:
    TPasswordDlgTtxtRedak(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
