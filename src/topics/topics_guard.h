// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topics guard: the password in front of the topics window. The main window is disabled
// while it is shown and enabled again on every way out except the right password.

#include <functional>

#include "password/password_guard.h"

class TopicsGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the others.
    struct Requests {
        // The right password: the topics window comes up in front.
        std::function<void()> showTopicsWindow = [] {};
        // Every way out but the right password: the main window, disabled while the guard is
        // shown, works again.
        std::function<void()> enableMainWindow = [] {};
    };

    TopicsGuard(const WorkFolder& folder, Services& services);

    void setRequests(Requests requests);

protected:
    void checkEntry() override;
    void onMatch() override;
    void onMismatch() override;
    void onCancelled() override;

private:
    void enableMainWindow();

    Requests requests_;
    bool matched_ = false;
};
