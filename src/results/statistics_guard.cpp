#include "results/statistics_guard.h"

#include <utility>

#include "results/results_backup.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/busy_cursor.h"
#include "widgets/message_boxes.h"

StatisticsGuard::StatisticsGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Статистика"), QStringLiteral("Введите пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services) {
    setObjectName(QStringLiteral("statisticsGuard"));
}

void StatisticsGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// The teacher confirms how many records go; their dated copy is written before the file is
// emptied, and only then does the window go blank: if either step fails, it keeps showing what
// it showed. An empty file has nothing to lose and is emptied without asking.
void StatisticsGuard::onMatch() {
    hide();
    const auto clearing = results_backup::plan(folder_, results_backup::ResultsFile::Statistics,
                                               services_.calendar.today());
    if (clearing.hasData &&
        !message_boxes::confirmDestructive(results_backup::question(clearing))) {
        return;
    }
    {
        const BusyCursor busy;
        results_backup::keepCopyAndEmpty(folder_, clearing.fileName, clearing.copyName);
    }
    requests_.showStatisticsCleared();
}
