// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password guard in front of a teacher function that shows what students must not see (the
// answer key, the class's grades). It asks as the edit guard does: a refused entry beeps, hides
// the guard and shows the wrong-password message; a matching one hides the guard and opens the
// function.

#include <functional>

#include "password/password_guard.h"

class OpeningGuard : public PasswordGuard {
    Q_OBJECT
public:
    struct Requests {
        // The password matched: the guarded function opens.
        std::function<void()> open = [] {};
    };

    void setRequests(Requests requests);

protected:
    OpeningGuard(const QString& caption, const QString& objectName, const WorkFolder& folder,
                 Services& services);

    void onMatch() override;

private:
    Requests requests_;
};
