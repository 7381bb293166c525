// SPDX-License-Identifier: GPL-3.0-or-later
// The topics guard: the password in front of the topics window.
#include "topics/topics_guard.h"

#include <utility>

TopicsGuard::TopicsGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Темы"), QString(),
                    Behaviour{.beepOnMismatch = false, .hideOnMismatch = false}, folder, services) {
    setObjectName(QStringLiteral("topicsGuard"));
}

void TopicsGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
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
    requests_.showTopicsWindow();
}

void TopicsGuard::onMismatch() {
    enableMainWindow();
}

void TopicsGuard::onCancelled() {
    enableMainWindow();
}

void TopicsGuard::enableMainWindow() {
    requests_.enableMainWindow();
}
