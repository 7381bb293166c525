// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics guard: the password in front of emptying statistika2.dat, which is then
// confirmed and kept as a dated copy first.

#include <functional>

#include "password/password_guard.h"

class StatisticsGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the statistics window.
    struct Requests {
        // The statistics file was emptied: the window's list and figures go blank.
        std::function<void()> showStatisticsCleared = [] {};
    };

    StatisticsGuard(const WorkFolder& folder, Services& services);
    void setRequests(Requests requests);

protected:
    void onMatch() override;

private:
    Requests requests_;
};
