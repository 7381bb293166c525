// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/edit_guard.h"

#include <QLineEdit>
#include <utility>

#include "password/edit_guard_state.h"
#include "password/password_store.h"

EditGuard::EditGuard(const WorkFolder& folder, EditGuardState& editGuardState, Services& services)
    : PasswordGuard(QStringLiteral("Создание и корректировка теста"),
                    QStringLiteral("Введите  &пароль  и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, folder, services),
      editGuardState_(editGuardState) {
    setObjectName(QStringLiteral("editGuard"));
}

void EditGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

bool EditGuard::entryMatches(const password_store::StoredPassword& stored) {
    editGuardState_.typedPassword.assign(typedPassword());
    emptyTypedPassword();
    return password_store::verify(stored, editGuardState_.typedPassword);
}

void EditGuard::onMatch() {
    editGuardState_.editGuardAccepted = true;
}

void EditGuard::onMismatch() {
    editGuardState_.typedPassword.wipe();
}

void EditGuard::onCancelled() {
    editGuardState_.editGuardAccepted = false;
    editGuardState_.typedPassword.wipe();
    // Called last, so the callback already finds the flag down and the entry wiped.
    requests_.clearTestText();
}

void EditGuard::showEvent(QShowEvent* event) {
    // Cleared ahead of the base class's handling, so an earlier acceptance cannot carry over into
    // this opening.
    editGuardState_.editGuardAccepted = false;
    editGuardState_.typedPassword.wipe();
    PasswordGuard::showEvent(event);
}
