#pragma once
// The password guard in front of the paper-test generator.

#include "password/password_guard.h"

class GeneratorGuard : public PasswordGuard {
    Q_OBJECT
public:
    GeneratorGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    void onMatch() override;
};
