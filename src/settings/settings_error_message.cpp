// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_error_message.h"

namespace settings_messages {

MessageDialog::Message entriesRejected() {
    return {.objectName = QStringLiteral("settingsErrorMessage"),
            .caption = QStringLiteral("Настройка"),
            .lines = {QStringLiteral("Вы неверно заполнили или количество"),
                      QStringLiteral("вопросов в тесте превышает их"),
                      QStringLiteral("общее количество."),
                      QStringLiteral("Возможно, интервалы пересекаются."),
                      QStringLiteral("Вернитесь назад и заполните снова.")},
            .buttonCaption = QStringLiteral("&OK"),
            .looks = {},
            .toolTip = QString()};
}

}  // namespace settings_messages
