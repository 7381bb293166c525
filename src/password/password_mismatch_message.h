// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message shown when the confirmation differs from the new password.

#include "widgets/message_dialog.h"

class PasswordMismatchMessage : public MessageDialog {
    Q_OBJECT
public:
    PasswordMismatchMessage();
};
