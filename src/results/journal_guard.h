#pragma once
// The journal guard: the password in front of emptying the grade journal ocenka2.dat, which is
// then confirmed and kept as a dated copy first.

#include "password/password_guard.h"

class JournalGuard : public PasswordGuard {
    Q_OBJECT
public:
    JournalGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
