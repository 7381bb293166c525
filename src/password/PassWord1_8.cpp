/*
 * Checks a typed password and leaves the outcome in the shared program state: an accepted flag and
 * the entry itself. A matching entry stays there after the check, while a refusal, a cancel or a
 * new showing wipes it. onMatch sets the flag; cancelling and showing clear it.
 */
#include "password/PassWord1_8.h"

#include <QLineEdit>

#include "password/password_store.h"
#include "platform/forms.h"
#include "platform/main_window_controls.h"
#include "platform/program_state.h"

TPasswordDlg1::TPasswordDlg1(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Создание и корректировка теста"),
                    QStringLiteral("Введите  пароль  и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg1"));
}

bool TPasswordDlg1::entryMatches(const password_store::StoredPassword& stored) {
    // The entry is copied before the field is emptied, and the check then works on the copy.
    state_.typedPassword.assign(Password->text());
    emptyPasswordField(Password);
    return password_store::verify(stored, state_.typedPassword);
}

void TPasswordDlg1::onMatch() {
    state_.editGuardAccepted = true;
}

void TPasswordDlg1::onMismatch() {
    state_.typedPassword.wipe();
}

void TPasswordDlg1::CancelBtnClick() {
    state_.editGuardAccepted = false;
    state_.typedPassword.wipe();
    // The main form's pointer can be null, in which case there is no text to clear.
    if (forms_.main) {
        forms_.main->clearAndDisableText();
    }
}

void TPasswordDlg1::showEvent(QShowEvent* event) {
    // The reset precedes the base class's handling, so no code run from there meets the previous
    // outcome.
    state_.editGuardAccepted = false;
    state_.typedPassword.wipe();
    PasswordGuard::showEvent(event);
}
