// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings error window: tells the teacher that the entries of the settings dialog were
// rejected and nothing was saved.

#include "widgets/message_dialog.h"

class SettingsErrorMessage : public MessageDialog {
    Q_OBJECT
public:
    SettingsErrorMessage();
};
