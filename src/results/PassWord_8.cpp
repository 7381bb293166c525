#include "results/PassWord_8.h"

#include "platform/calendar.h"
#include "platform/forms.h"
#include "platform/message_boxes.h"
#include "platform/program_state.h"
#include "platform/services.h"
#include "results/OKCANCL3_8.h"
#include "results/results_backup.h"

TPasswordDlg::TPasswordDlg(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Очистка журнала оценок"),
                    QStringLiteral("Введите пароль для удаления оценок"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg"));
}

// The teacher confirms how many grades go; their dated copy is written before the journal is
// emptied. An empty journal has nothing to lose and is emptied without asking.
void TPasswordDlg::onMatch() {
    hide();
    const auto clearing = results_backup::plan(state_.folder, results_backup::ResultsFile::Journal,
                                               services_.calendar.today());
    if (clearing.hasData &&
        !message_boxes::confirmDestructive(results_backup::question(clearing))) {
        return;
    }
    results_backup::keepCopyAndEmpty(state_.folder, clearing.fileName, clearing.copyName);
    forms_.journal->clearList();
}
