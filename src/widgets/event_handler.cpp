// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/event_handler.h"

#include "widgets/message_boxes.h"

#include <QMessageBox>

void showErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, message_boxes::kErrorCaption, message, QMessageBox::Ok);
    message_boxes::nameButtons(box);
    box.exec();
}
