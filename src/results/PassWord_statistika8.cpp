#include "results/PassWord_statistika8.h"

#include "platform/calendar.h"
#include "platform/forms.h"
#include "platform/message_boxes.h"
#include "platform/program_state.h"
#include "platform/services.h"
#include "results/results_backup.h"
#include "results/statistik28.h"

TPasswordDlg123::TPasswordDlg123(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Статистика"), QStringLiteral("Введите пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg123"));
}

// The teacher confirms how many records go; their dated copy is written before the file is
// emptied, and only then does the window go blank: if either step fails, it keeps showing what
// it showed. An empty file has nothing to lose and is emptied without asking.
void TPasswordDlg123::onMatch() {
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
