#include "password/current_password_message.h"

CurrentPasswordMessage::CurrentPasswordMessage()
    : MessageDialog(QStringLiteral("Проверка текущего пароля"),
                    {QStringLiteral("       Неверно введен текущий пароль."),
                     QStringLiteral("       Повторите заново.")},
                    QStringLiteral("Выход"), Looks{.boldRed = true, .pixelSize = 13}) {
    setObjectName(QStringLiteral("currentPasswordMessage"));
}
