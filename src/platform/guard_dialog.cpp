/*
 * Builds the masked password dialog and fixes the order of its closing steps. OK runs the
 * subclass's handler while the field still holds the entry, then empties it and accepts;
 * cancelling empties the field first and then runs the cancel handler. Both handlers go through
 * runHandler().
 */
#include "platform/guard_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/event_handler.h"
#include "platform/looks.h"

GuardDialog::GuardDialog(const QString& caption, const QString& prompt, QWidget* parent)
    : QDialog(parent, looks::fixedDialogFlags()) {
    setWindowTitle(caption);
    looks::applyWindowLooks(this);

    auto* layout = new QVBoxLayout(this);
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shows *
    Password->setMinimumWidth(260);
    // The label names the field for screen readers through the buddy link; without a prompt the
    // caption has to serve as that name.
    if (!prompt.isEmpty()) {
        Label1 = new QLabel(prompt, this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setFont(looks::tahoma(11, true));
        Label1->setBuddy(Password);
        layout->addWidget(Label1);
    } else {
        Password->setAccessibleName(caption);
    }
    layout->addWidget(Password);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter in the field presses OK. With auto-default off, Отмена does not become the default
    // button when it gets the focus.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    for (QPushButton* button : {OKBtn, CancelBtn}) {
        button->setFont(looks::tahoma(11, true));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Keeps the window at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &GuardDialog::okPressed);
    connect(CancelBtn, &QPushButton::clicked, this, &GuardDialog::reject);
}

void GuardDialog::okPressed() {
    runHandler([this] { OKBtnClick(); });
    // Must follow the handler, which may still need the typed text.
    Password->clear();
    accept();
}

void GuardDialog::reject() {
    Password->clear();
    runHandler([this] { CancelBtnClick(); });
    QDialog::reject();
}

void GuardDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    // A dialog shown again would otherwise keep the focus where it was left, perhaps on a button.
    Password->setFocus();
}
