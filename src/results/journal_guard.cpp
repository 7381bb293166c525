// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/journal_guard.h"

#include <utility>

#include "results/results_clearing.h"
#include "system/calendar.h"
#include "system/services.h"

JournalGuard::JournalGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Очистка журнала оценок"),
                    QStringLiteral("Введите &пароль для удаления оценок"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services) {
    setObjectName(QStringLiteral("journalGuard"));
}

// Replaces the default callback, which does nothing; until then the journal can be emptied without
// the list being told.
void JournalGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

// The journal is emptied after its confirmation and dated copy; then its list goes blank.
void JournalGuard::onMatch() {
    hide();
    // A false result skips the callback, so the list keeps showing its records.
    if (results_clearing::confirmKeepCopyAndEmpty(folder_, results_backup::ResultsFile::Journal,
                                                  services_.calendar.today())) {
        requests_.clearJournalList();
    }
}
