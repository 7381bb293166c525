#include "password/edit_guard.h"

#include <QLineEdit>

#include "password/password_store.h"
#include "state/forms.h"
#include "state/main_window_controls.h"
#include "state/program_state.h"

EditGuard::EditGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Создание и корректировка теста"),
                    QStringLiteral("Введите  пароль  и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("editGuard"));
}

bool EditGuard::entryMatches(const password_store::StoredPassword& stored) {
    state_.typedPassword.assign(passwordField->text());
    emptyPasswordField(passwordField);
    return password_store::verify(stored, state_.typedPassword);
}

void EditGuard::onMatch() {
    state_.editGuardAccepted = true;
}

void EditGuard::onMismatch() {
    state_.typedPassword.wipe();
}

void EditGuard::onCancelled() {
    state_.editGuardAccepted = false;
    state_.typedPassword.wipe();
    if (forms_.main) {
        forms_.main->clearAndDisableText();
    }
}

void EditGuard::showEvent(QShowEvent* event) {
    state_.editGuardAccepted = false;
    state_.typedPassword.wipe();
    PasswordGuard::showEvent(event);
}
