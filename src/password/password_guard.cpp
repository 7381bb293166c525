#include "password/password_guard.h"

#include <sodium.h>

#include <QLineEdit>
#include <string>

#include "core/cp1251.h"
#include "password/password_store.h"
#include "password/wrong_password_message.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/services.h"
#include "system/tone.h"

PasswordGuard::PasswordGuard(const QString& caption, const QString& prompt, Behaviour behaviour,
                             ProgramState& state, Services& services, Forms& forms)
    : GuardDialog(caption, prompt),
      state_(state),
      services_(services),
      forms_(forms),
      behaviour_(behaviour) {}

bool PasswordGuard::entryMatches(const password_store::StoredPassword& stored) {
    struct WipedEntry {
        std::string bytes;
        ~WipedEntry() { sodium_memzero(bytes.data(), bytes.size()); }
    } entry{cp1251::encode(passwordField->text())};
    return password_store::verify(stored, entry.bytes);
}

void PasswordGuard::checkEntry() {
    const auto stored = password_store::readStoredPassword(state_.folder);
    if (entryMatches(stored)) {
        onMatch();
        return;
    }
    if (behaviour_.beepOnMismatch) {
        services_.tone.beep(1000, 200);
    }
    if (behaviour_.hideOnMismatch) {
        hide();
    }
    onMismatch();
    forms_.wrongPassword->exec();
}
