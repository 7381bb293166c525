// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message shown when the current password typed in the change dialog is wrong.

#include "widgets/message_dialog.h"

class CurrentPasswordMessage : public MessageDialog {
    Q_OBJECT
public:
    CurrentPasswordMessage();
};
