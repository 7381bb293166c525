#pragma once
// The message shown when the confirmation differs from the new password.

#include "platform/message_dialog.h"

class TSovpadeniePar : public MessageDialog {
    Q_OBJECT
public:
    TSovpadeniePar();
};
