// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A guard dialog that checks its entry against the stored password: on a match it runs the
// guarded action, on a mismatch it beeps (unless told not to) and asks for the wrong-password
// message.

#include <functional>

#include "widgets/guard_dialog.h"

namespace password_store {
struct StoredPassword;
}
class WorkFolder;
struct Services;

class PasswordGuard : public GuardDialog {
    Q_OBJECT
public:
    struct Behaviour {
        bool beepOnMismatch = true;
        bool hideOnMismatch = false;
    };

    PasswordGuard(const QString& caption, const QString& prompt, Behaviour behaviour,
                  const WorkFolder& folder, Services& services);

    // Shows the wrong-password message after a refused entry; it runs before the check returns.
    void setShowWrongPasswordMessage(std::function<void()> show);

protected:
    void checkEntry() override;
    // Whether the field's text, in CP1251 and compared whole, is the stored password. The
    // program's copy of the text is zeroed before it is freed.
    virtual bool entryMatches(const password_store::StoredPassword& stored);
    virtual void onMatch() = 0;
    // Runs after the beep and before the wrong-password message.
    virtual void onMismatch() {}

    const WorkFolder& folder_;
    Services& services_;

private:
    Behaviour behaviour_;
    std::function<void()> showWrongPasswordMessage_ = [] {};
};
