// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password guard in front of the paper-test generator.

#include <functional>

#include "password/password_guard.h"

class GeneratorGuard : public PasswordGuard {
    Q_OBJECT
public:
    // What the guard asks of the generator.
    struct Requests {
        // The password matched: the generator's parameters dialog opens.
        std::function<void()> openGenerator = [] {};
    };

    GeneratorGuard(const WorkFolder& folder, Services& services);
    void setRequests(Requests requests);

protected:
    void onMatch() override;

private:
    Requests requests_;
};
