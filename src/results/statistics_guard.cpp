#include "results/statistics_guard.h"

#include "results/results_backup.h"
#include "results/statistics_window.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/message_boxes.h"

StatisticsGuard::StatisticsGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Статистика"), QStringLiteral("Введите пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("statisticsGuard"));
}

// The teacher confirms how many records go; their dated copy is written before the file is
// emptied, and only then does the window go blank: if either step fails, it keeps showing what
// it showed. An empty file has nothing to lose and is emptied without asking.
void StatisticsGuard::onMatch() {
    hide();
    const auto clearing = results_backup::plan(
        state_.folder, results_backup::ResultsFile::Statistics, services_.calendar.today());
    if (clearing.hasData &&
        !message_boxes::confirmDestructive(results_backup::question(clearing))) {
        return;
    }
    results_backup::keepCopyAndEmpty(state_.folder, clearing.fileName, clearing.copyName);
    forms_.statistics->showStatisticsCleared();
}
