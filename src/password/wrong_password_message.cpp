// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/wrong_password_message.h"

#include <QPlainTextEdit>

WrongPasswordMessage::WrongPasswordMessage()
    : MessageDialog(QString(),
                    {QStringLiteral("           Забыли пароль?"),
                     QStringLiteral("           Повторите заново.")},
                    QStringLiteral("&OK"), Looks{}) {
    setObjectName(QStringLiteral("wrongPasswordMessage"));
    setToolTip(QStringLiteral("Может нажата клавиша Caps Lock"));
    setAccessibleName(
        messageText->accessibleName());  // a screen reader's name for the captionless box
    setAccessibleDescription(toolTip());
}
