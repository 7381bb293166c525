#pragma once
// The topics guard: the password in front of the topics window. The main window is disabled
// while it is shown and enabled again on every way out except the right password.

#include <functional>

#include "password/password_guard.h"

class MainWindowControls;

class TopicsGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the others.
    struct Requests {
        // The right password: the topics window comes up in front.
        std::function<void()> showTopicsWindow = [] {};
    };

    TopicsGuard(const WorkFolder& folder, Services& services, MainWindowControls& main);

    void setRequests(Requests requests);

protected:
    void checkEntry() override;
    void onMatch() override;
    void onMismatch() override;
    void onCancelled() override;

private:
    void enableMainWindow();

    MainWindowControls& main_;
    Requests requests_;
    bool matched_ = false;
};
