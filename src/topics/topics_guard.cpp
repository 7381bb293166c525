// The topics guard: the password in front of the topics window.
#include "topics/topics_guard.h"

#include "state/forms.h"
#include "state/main_window_controls.h"
#include "topics/topics_window.h"

TopicsGuard::TopicsGuard(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Темы"), QString(),
                    Behaviour{.beepOnMismatch = false, .hideOnMismatch = false}, state, services,
                    forms) {
    setObjectName(QStringLiteral("topicsGuard"));
}

void TopicsGuard::checkEntry() {
    matched_ = false;
    // A missing or damaged par.dat ends the check with an error: the main window must not stay
    // disabled behind it.
    struct EnableUnlessMatched {
        TopicsGuard& guard;
        ~EnableUnlessMatched() {
            if (!guard.matched_) {
                guard.enableMainWindow();
            }
        }
    } enableUnlessMatched{*this};
    PasswordGuard::checkEntry();
}

void TopicsGuard::onMatch() {
    matched_ = true;
    forms_.topics->show();
    forms_.topics->raise();
    forms_.topics->activateWindow();
}

void TopicsGuard::onMismatch() {
    enableMainWindow();
}

void TopicsGuard::onCancelled() {
    enableMainWindow();
}

void TopicsGuard::enableMainWindow() {
    forms_.main->setMainWindowEnabled(true);
}
