// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_change_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "password/password_change.h"
#include "system/tone.h"
#include "widgets/looks.h"

namespace {

QLineEdit* maskedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    looks::showPasswordStars(edit);
    return edit;
}

// With a buddy set, the letter after & in the text becomes a shortcut that moves the focus to that
// field, so each label needs a letter of its own.
QLabel* labelFor(const QString& name, const QString& text, QLineEdit* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(looks::tahoma(11, true));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

PasswordChangeDialog::PasswordChangeDialog(const WorkFolder& folder, Tone& tone)
    : GuardDialog(QStringLiteral("Смена пароля"), QStringLiteral("Введите &новый пароль:")),
      folder_(folder),
      tone_(tone) {
    setObjectName(QStringLiteral("passwordChangeDialog"));
    currentPasswordField = maskedEdit(QStringLiteral("currentPasswordField"), this);
    currentPasswordLabel =
        labelFor(QStringLiteral("currentPasswordLabel"), QStringLiteral("Введите т&екущий пароль:"),
                 currentPasswordField, this);
    confirmationField = maskedEdit(QStringLiteral("confirmationField"), this);
    confirmationLabel =
        labelFor(QStringLiteral("confirmationLabel"),
                 QStringLiteral("Введите пароль для &подтверждения:"), confirmationField, this);

    // The base's label and field take the new password, between these two.
    surroundPasswordField(currentPasswordLabel, currentPasswordField, confirmationLabel,
                          confirmationField);
}

// A member left unassigned keeps its do-nothing default, so checkEntry() calls both without
// testing them; an empty std::function would throw there.
void PasswordChangeDialog::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void PasswordChangeDialog::checkEntry() {
    const auto outcome = password_change::change(folder_, currentPasswordField->text(),
                                                 typedPassword(), confirmationField->text());
    if (outcome.confirmationDiffers) {
        tone_.beep(1000, 200);
        requests_.showPasswordMismatchMessage();
    }
    if (outcome.currentWrong) {
        tone_.beep(1000, 200);
        requests_.showCurrentPasswordMessage();
    }
}

void PasswordChangeDialog::showEvent(QShowEvent* event) {
    // The base goes first so that the focus set here is the one that stays.
    GuardDialog::showEvent(event);
    currentPasswordField->setFocus();
}

void PasswordChangeDialog::hideEvent(QHideEvent* event) {
    for (QLineEdit* field : {currentPasswordField, confirmationField}) {
        emptyPasswordField(field);
    }
    emptyTypedPassword();
    GuardDialog::hideEvent(event);
}
