// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/statistics_guard.h"

#include <utility>

#include "results/results_clearing.h"
#include "system/calendar.h"
#include "system/services.h"

StatisticsGuard::StatisticsGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Статистика"), QStringLiteral("Введите &пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services) {
    setObjectName(QStringLiteral("statisticsGuard"));
}

void StatisticsGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// Only once the file is emptied does the window go blank: if a step fails, it keeps showing
// what it showed.
void StatisticsGuard::onMatch() {
    hide();
    if (results_clearing::confirmKeepCopyAndEmpty(folder_, results_backup::ResultsFile::Statistics,
                                                  services_.calendar.today())) {
        requests_.showStatisticsCleared();
    }
}
