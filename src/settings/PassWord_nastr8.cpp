#include "settings/PassWord_nastr8.h"

#include "platform/forms.h"
#include "settings/NASTROIKA8.h"

TPasswordDlg1234::TPasswordDlg1234(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Настройка"), QStringLiteral("Введите пароль и нажмите Ок."),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = false}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlg1234"));
}

// The settings dialog opens on top of the guard, which closes after it.
void TPasswordDlg1234::onMatch() {
    forms_.settings->exec();
}
