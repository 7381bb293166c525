#include "results/PassWord_statistika8.h"

#include "platform/forms.h"
#include "platform/program_state.h"
#include "results/statistik28.h"
#include "testing/results_files.h"

TPasswordDlg123::TPasswordDlg123(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Статистика"), QStringLiteral("Введите пароль и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg123"));
}

// The file first: if it cannot be emptied, the window keeps showing what it showed.
void TPasswordDlg123::onMatch() {
    results_files::emptyStatistics(state_.folder);
    forms_.statistics->showStatisticsCleared();
}
