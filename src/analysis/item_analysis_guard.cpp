// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/item_analysis_guard.h"

ItemAnalysisGuard::ItemAnalysisGuard(const WorkFolder& folder, Services& services)
    : OpeningGuard(QStringLiteral("Пароль -> Анализ вопросов"), QStringLiteral("itemAnalysisGuard"),
                   folder, services) {}
