// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_messages.h"

namespace password_messages {

MessageDialog::Message wrongPassword() {
    return {.objectName = QStringLiteral("wrongPasswordMessage"),
            .caption = QString(),
            .lines = {QStringLiteral("           Забыли пароль?"),
                      QStringLiteral("           Повторите заново.")},
            .buttonCaption = QStringLiteral("&OK"),
            .looks = {},
            .toolTip = QStringLiteral("Может нажата клавиша Caps Lock")};
}

MessageDialog::Message wrongCurrentPassword() {
    return {.objectName = QStringLiteral("currentPasswordMessage"),
            .caption = QStringLiteral("Проверка текущего пароля"),
            .lines = {QStringLiteral("       Неверно введен текущий пароль."),
                      QStringLiteral("       Повторите заново.")},
            .buttonCaption = QStringLiteral("Вы&ход"),
            .looks = {.boldRed = true, .pixelSize = 13},
            .toolTip = QString()};
}

MessageDialog::Message confirmationMismatch() {
    return {.objectName = QStringLiteral("passwordMismatchMessage"),
            .caption = QStringLiteral("Совпадение паролей"),
            .lines = {QStringLiteral("        Новый пароль и пароль для"),
                      QStringLiteral("        подтверждения не совпадают."),
                      QStringLiteral("        Повторите заново")},
            .buttonCaption = QStringLiteral("&OK"),
            .looks = {.boldRed = true, .pixelSize = 13},
            .toolTip = QString()};
}

}  // namespace password_messages
