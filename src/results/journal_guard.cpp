#include "results/journal_guard.h"

#include "results/journal_window.h"
#include "results/results_backup.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/message_boxes.h"

JournalGuard::JournalGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Очистка журнала оценок"),
                    QStringLiteral("Введите пароль для удаления оценок"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("journalGuard"));
}

// The teacher confirms how many grades go; their dated copy is written before the journal is
// emptied. An empty journal has nothing to lose and is emptied without asking.
void JournalGuard::onMatch() {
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
