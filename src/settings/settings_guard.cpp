#include "settings/settings_guard.h"

#include "settings/settings_dialog.h"
#include "state/forms.h"

SettingsGuard::SettingsGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Настройка"), QStringLiteral("Введите пароль и нажмите Ок."),
                    Behaviour{.beepOnMismatch = true, .hideOnMismatch = false}, state, services,
                    forms) {
    setObjectName(QStringLiteral("settingsGuard"));
}

// The settings dialog opens on top of the guard, which closes after it.
void SettingsGuard::onMatch() {
    forms_.settings->exec();
}
