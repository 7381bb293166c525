// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the settings dialog's memo that show the previously saved settings.

#include <QStringList>

#include "settings/settings_records.h"

namespace previous_settings {

inline const QString kNoData = QStringLiteral("Нет данных");

// An empty line, then the question count and the four grade ranges of record, each after its
// caption; "Нет данных" at the end when the settings file holds no record.
QStringList memoLines(const TestSettingsRecord& record, bool fileHasRecord);

}  // namespace previous_settings
