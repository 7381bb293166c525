#pragma once
// The wrong-password message shown by every guard after a refused entry.

#include "platform/message_dialog.h"

class TOKRightDlg1 : public MessageDialog {
    Q_OBJECT
public:
    TOKRightDlg1();
};
