#pragma once
// A guard dialog that checks its entry against the stored password: on a match it runs the
// guarded action, on a mismatch it beeps (unless told not to) and shows the wrong-password
// message.

#include "widgets/guard_dialog.h"

namespace password_store {
struct StoredPassword;
}
struct Forms;
struct ProgramState;
struct Services;

class PasswordGuard : public GuardDialog {
    Q_OBJECT
public:
    struct Behaviour {
        bool beepOnMismatch = true;
        bool hideOnMismatch = false;
    };

    PasswordGuard(const QString& caption, const QString& prompt, Behaviour behaviour,
                  ProgramState& state, Services& services, Forms& forms);

protected:
    void checkEntry() override;
    // Whether the field's text, in CP1251 and compared whole, is the stored password. The
    // program's copy of the text is zeroed before it is freed.
    virtual bool entryMatches(const password_store::StoredPassword& stored);
    virtual void onMatch() = 0;
    // Runs after the beep and before the wrong-password message.
    virtual void onMismatch() {}

    ProgramState& state_;
    Services& services_;
    Forms& forms_;

private:
    Behaviour behaviour_;
};
