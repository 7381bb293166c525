// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wrong-password message shown by every guard after a refused entry.

#include "widgets/message_dialog.h"

class WrongPasswordMessage : public MessageDialog {
    Q_OBJECT
public:
    WrongPasswordMessage();
};
