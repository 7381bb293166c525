/*
 * Gives PasswordGuard the title and prompt of this dialog and, when onMatch() is called, opens the
 * generator parameters form with exec().
 */
#include "paper/PassWordTextRedktor8.h"

#include "paper/RedaktorUst8.h"
#include "platform/forms.h"

TPasswordDlgTtxtRedak::TPasswordDlgTtxtRedak(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Пароль -> Текстовый редактор"),
                    QStringLiteral("Введите пароль и нажмите ОК"), Behaviour{}, state, services,
                    forms) {
    setObjectName(QStringLiteral("PasswordDlgTtxtRedak"));
}

void TPasswordDlgTtxtRedak::onMatch() {
    forms_.generatorParameters->exec();
}
