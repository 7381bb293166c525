// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/journal_view_guard.h"

JournalViewGuard::JournalViewGuard(const WorkFolder& folder, Services& services)
    : OpeningGuard(QStringLiteral("Пароль -> Журнал оценок"), QStringLiteral("journalViewGuard"),
                   folder, services) {}
