#include "results/journal_guard.h"

#include <utility>

#include "results/results_backup.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/busy_cursor.h"
#include "widgets/message_boxes.h"

JournalGuard::JournalGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Очистка журнала оценок"),
                    QStringLiteral("Введите пароль для удаления оценок"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services) {
    setObjectName(QStringLiteral("journalGuard"));
}

void JournalGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// The teacher confirms how many grades go; their dated copy is written before the journal is
// emptied. An empty journal has nothing to lose and is emptied without asking.
void JournalGuard::onMatch() {
    hide();
    const auto clearing = results_backup::plan(folder_, results_backup::ResultsFile::Journal,
                                               services_.calendar.today());
    if (clearing.hasData &&
        !message_boxes::confirmDestructive(results_backup::question(clearing))) {
        return;
    }
    {
        const BusyCursor busy;
        results_backup::keepCopyAndEmpty(folder_, clearing.fileName, clearing.copyName);
    }
    requests_.clearJournalList();
}
