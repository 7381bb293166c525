// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_guard.h"

#include <QLineEdit>
#include <string>
#include <utility>

#include "core/cp1251.h"
#include "password/password_store.h"
#include "password/typed_password.h"
#include "system/services.h"
#include "system/tone.h"

PasswordGuard::PasswordGuard(const QString& caption, const QString& prompt, Behaviour behaviour,
                             const WorkFolder& folder, Services& services)
    : GuardDialog(caption, prompt), folder_(folder), services_(services), behaviour_(behaviour) {}

void PasswordGuard::setShowWrongPasswordMessage(std::function<void()> show) {
    showWrongPasswordMessage_ = std::move(show);
}

bool PasswordGuard::entryMatches(const password_store::StoredPassword& stored) {
    struct WipedEntry {
        std::string bytes;
        ~WipedEntry() { wipeSecret(bytes.data(), bytes.size()); }
    } entry{cp1251::encode(typedPassword())};
    return password_store::verify(stored, entry.bytes);
}

void PasswordGuard::checkEntry() {
    const auto stored = password_store::readStoredPassword(folder_);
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
    showWrongPasswordMessage_();
}
