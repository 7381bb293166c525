#pragma once
// The message shown when the current password typed in the change dialog is wrong.

#include "platform/message_dialog.h"

class TProverkaTekPar : public MessageDialog {
    Q_OBJECT
public:
    TProverkaTekPar();
};
