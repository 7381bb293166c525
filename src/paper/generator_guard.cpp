#include "paper/generator_guard.h"

#include "paper/generator_dialog.h"
#include "state/forms.h"

GeneratorGuard::GeneratorGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Пароль -> Текстовый редактор"),
                    QStringLiteral("Введите пароль и нажмите ОК"), Behaviour{}, state, services,
                    forms) {
    setObjectName(QStringLiteral("generatorGuard"));
}

void GeneratorGuard::onMatch() {
    forms_.generatorParameters->exec();
}
