// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the password messages: the wrong password every guard reports after a refused
// entry, and the two the change dialog reports.

#include "widgets/message_dialog.h"

namespace password_messages {

MessageDialog::Message wrongPassword();
MessageDialog::Message wrongCurrentPassword();
MessageDialog::Message confirmationMismatch();

}  // namespace password_messages
