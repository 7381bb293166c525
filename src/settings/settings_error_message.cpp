// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_error_message.h"

SettingsErrorMessage::SettingsErrorMessage()
    : MessageDialog(
          QStringLiteral("Настройка"),
          {QStringLiteral("Вы неверно заполнили или количество"),
           QStringLiteral("вопросов в тесте превышает их"), QStringLiteral("общее количество."),
           QStringLiteral("Возможно, интервалы пересекаются."),
           QStringLiteral("Вернитесь назад и заполните снова.")},
          QStringLiteral("&OK"), Looks{}) {
    setObjectName(QStringLiteral("settingsErrorMessage"));
}
