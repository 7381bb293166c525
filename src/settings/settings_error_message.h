// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the settings error window: it tells the teacher that the entries of the settings
// dialog were rejected and nothing was saved.

#include "widgets/message_dialog.h"

namespace settings_messages {

MessageDialog::Message entriesRejected();

}  // namespace settings_messages
