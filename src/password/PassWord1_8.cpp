#include "password/PassWord1_8.h"

#include <QLineEdit>

#include "password/password_store.h"
#include "platform/cp1251.h"
#include "platform/forms.h"
#include "platform/main_window_controls.h"
#include "platform/program_state.h"
#include "platform/short_string.h"

TPasswordDlg1::TPasswordDlg1(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Создание и корректировка теста"),
                    QStringLiteral("Введите  пароль  и нажмите ОК"),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = true}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg1"));
}

std::string TPasswordDlg1::takeEntry() {
    state_.typedPassword =
        short_string::cut(cp1251::encode(Password->text()), password_store::kMaxLength);
    Password->clear();
    return state_.typedPassword;
}

void TPasswordDlg1::onMatch() {
    state_.editGuardAccepted = true;
}

void TPasswordDlg1::CancelBtnClick() {
    state_.editGuardAccepted = false;
    if (forms_.main) {
        forms_.main->clearAndDisableText();
    }
}

void TPasswordDlg1::showEvent(QShowEvent* event) {
    state_.editGuardAccepted = false;
    PasswordGuard::showEvent(event);
}
