// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password change dialog: sets, changes or removes the password of every guard.

#include <functional>

#include "widgets/guard_dialog.h"

class QLabel;
class QLineEdit;
class Tone;
class WorkFolder;

class PasswordChangeDialog : public GuardDialog {
    Q_OBJECT
public:
    // The messages the dialog shows after a refused change.
    struct Requests {
        // The confirmation differs from the new password.
        std::function<void()> showPasswordMismatchMessage = [] {};
        // The current password typed is wrong.
        std::function<void()> showCurrentPasswordMessage = [] {};
    };

    PasswordChangeDialog(const WorkFolder& folder, Tone& tone);

    void setRequests(Requests requests);

protected:
    void checkEntry() override;
    // The dialog opens on its top field, the current password.
    void showEvent(QShowEvent* event) override;
    // However the dialog closes, no typed password stays behind for the next person.
    void hideEvent(QHideEvent* event) override;

private:
    // The base's prompt label and password field take the new password.
    QLabel* currentPasswordLabel = nullptr;
    QLineEdit* currentPasswordField = nullptr;
    QLabel* confirmationLabel = nullptr;
    QLineEdit* confirmationField = nullptr;  // the new password once more

    const WorkFolder& folder_;
    Tone& tone_;
    Requests requests_;
};
