#pragma once
// The password change dialog: sets, changes or removes the password of every guard.

#include "widgets/guard_dialog.h"

class QLabel;
class QLineEdit;
struct Forms;
struct ProgramState;
struct Services;

class PasswordChangeDialog : public GuardDialog {
    Q_OBJECT
public:
    PasswordChangeDialog(ProgramState& state, Services& services, Forms& forms);

    // The base's prompt label and password field take the new password.
    QLabel* currentPasswordLabel = nullptr;
    QLineEdit* currentPasswordField = nullptr;
    QLabel* confirmationLabel = nullptr;
    QLineEdit* confirmationField = nullptr;  // the new password once more

protected:
    void checkEntry() override;
    // The dialog opens on its top field, the current password.
    void showEvent(QShowEvent* event) override;
    // However the dialog closes, no typed password stays behind for the next person.
    void hideEvent(QHideEvent* event) override;

private:
    ProgramState& state_;
    Services& services_;
    Forms& forms_;
};
