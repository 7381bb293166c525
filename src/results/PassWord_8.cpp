#include "results/PassWord_8.h"

#include "platform/forms.h"
#include "platform/program_state.h"
#include "results/OKCANCL3_8.h"
#include "testing/results_files.h"

TPasswordDlg::TPasswordDlg(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Очистка журнала оценок"),
                    QStringLiteral("Введите пароль для удаления оценок"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg"));
}

void TPasswordDlg::onMatch() {
    results_files::emptyJournal(state_.folder);
    forms_.journal->clearList();
}
