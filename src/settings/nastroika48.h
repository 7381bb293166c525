#pragma once
// The settings error window: tells the teacher that the entries of the settings dialog were
// rejected and nothing was saved.

#include "platform/message_dialog.h"

class TOKRightDlg12 : public MessageDialog {
    Q_OBJECT
public:
    TOKRightDlg12();
};
