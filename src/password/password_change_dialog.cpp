// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_change_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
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

    // The base lays out the new-password label and field above the buttons.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(0, currentPasswordLabel);
    column->insertWidget(1, currentPasswordField);
    const int afterNewPassword = column->indexOf(passwordField) + 1;
    column->insertWidget(afterNewPassword, confirmationLabel);
    column->insertWidget(afterNewPassword + 1, confirmationField);
    setTabOrder(currentPasswordField, passwordField);
    setTabOrder(passwordField, confirmationField);
    setTabOrder(confirmationField, okButton);
    setTabOrder(okButton, cancelButton);
}

void PasswordChangeDialog::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void PasswordChangeDialog::checkEntry() {
    const auto outcome = password_change::change(folder_, currentPasswordField->text(),
                                                 passwordField->text(), confirmationField->text());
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
    GuardDialog::showEvent(event);
    currentPasswordField->setFocus();
}

void PasswordChangeDialog::hideEvent(QHideEvent* event) {
    for (QLineEdit* field : {currentPasswordField, passwordField, confirmationField}) {
        emptyPasswordField(field);
    }
    GuardDialog::hideEvent(event);
}
