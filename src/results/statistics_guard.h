#pragma once
// The statistics guard: the password in front of emptying statistika2.dat, which is then
// confirmed and kept as a dated copy first.

#include "password/password_guard.h"

class StatisticsGuard : public PasswordGuard {
    Q_OBJECT
public:
    StatisticsGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
