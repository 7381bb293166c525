// The topics guard: the password in front of the topics window.
#include "topics/PasswordTemy.h"

#include "platform/forms.h"
#include "platform/main_window_controls.h"
#include "topics/Temy8.h"

TOkPasswordTemy::TOkPasswordTemy(ProgramState& state, Services& services, Forms& forms)
    : PasswordGuard(QStringLiteral("Темы"), QString(),
                    Behaviour{.beepOnMismatch = false, .hideOnMismatch = false}, state, services,
                    forms) {
    setObjectName(QStringLiteral("OkPasswordTemy"));
}

void TOkPasswordTemy::OKBtnClick() {
    matched_ = false;
    // A missing or damaged par.dat ends the check with an error: the main window must not stay
    // disabled behind it.
    struct EnableUnlessMatched {
        TOkPasswordTemy& guard;
        ~EnableUnlessMatched() {
            if (!guard.matched_) {
                guard.enableMainWindow();
            }
        }
    } enableUnlessMatched{*this};
    PasswordGuard::OKBtnClick();
}

void TOkPasswordTemy::onMatch() {
    matched_ = true;
    forms_.topics->show();
    forms_.topics->raise();
    forms_.topics->activateWindow();
}

void TOkPasswordTemy::onMismatch() {
    enableMainWindow();
}

void TOkPasswordTemy::CancelBtnClick() {
    enableMainWindow();
}

void TOkPasswordTemy::enableMainWindow() {
    forms_.main->setMainWindowEnabled(true);
}
