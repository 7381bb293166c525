#pragma once
// The topics guard: the password in front of the topics window. The main window is disabled
// while it is shown and enabled again on every way out except the right password.

#include "password/password_guard.h"

class TopicsGuard : public PasswordGuard {
    Q_OBJECT
public:
    TopicsGuard(ProgramState& state, Services& services, Forms& forms);

protected:
    void checkEntry() override;
    void onMatch() override;
    void onMismatch() override;
    void onCancelled() override;

private:
    void enableMainWindow();

    bool matched_ = false;
};
