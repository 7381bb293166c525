// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/previous_settings.h"

#include "core/cp1251.h"

namespace previous_settings {

QStringList memoLines(const TestSettingsRecord& record, bool fileHasRecord) {
    QStringList lines{
        QString(),
        QStringLiteral("Количество вопросов в тесте - ") + cp1251::decode(record.questionCount),
        QStringLiteral("Количество вопросов на отлично - ") + cp1251::decode(record.grade5Range),
        QStringLiteral("Количество вопросов на хорошо - ") + cp1251::decode(record.grade4Range),
        QStringLiteral("Количество вопросов на удовлетворительно - ") +
            cp1251::decode(record.grade3Range),
        QStringLiteral("Количество вопросов на неудовлетворительно - ") +
            cp1251::decode(record.grade2Range),
    };
    // The note is added after the captions, not in place of them, so the six lines above it appear
    // in either case.
    if (!fileHasRecord) {
        lines << kNoData;
    }
    return lines;
}

}  // namespace previous_settings
