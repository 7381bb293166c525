// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_mismatch_message.h"

PasswordMismatchMessage::PasswordMismatchMessage()
    : MessageDialog(QStringLiteral("Совпадение паролей"),
                    {QStringLiteral("        Новый пароль и пароль для"),
                     QStringLiteral("        подтверждения не совпадают."),
                     QStringLiteral("        Повторите заново")},
                    QStringLiteral("&OK"), Looks{.boldRed = true, .pixelSize = 13}) {
    setObjectName(QStringLiteral("passwordMismatchMessage"));
}
