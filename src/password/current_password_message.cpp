// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/current_password_message.h"

CurrentPasswordMessage::CurrentPasswordMessage()
    : MessageDialog(QStringLiteral("Проверка текущего пароля"),
                    {QStringLiteral("       Неверно введен текущий пароль."),
                     QStringLiteral("       Повторите заново.")},
                    QStringLiteral("Вы&ход"), Looks{.boldRed = true, .pixelSize = 13}) {
    setObjectName(QStringLiteral("currentPasswordMessage"));
}
