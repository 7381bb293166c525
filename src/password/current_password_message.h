#pragma once
// The message shown when the current password typed in the change dialog is wrong.

#include "widgets/message_dialog.h"

class CurrentPasswordMessage : public MessageDialog {
    Q_OBJECT
public:
    CurrentPasswordMessage();
};
