// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/too_few_tasks_message.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/looks.h"

TooFewTasksMessage::TooFewTasksMessage() : QDialog(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("tooFewTasksMessage"));
    looks::applyWindowLooks(this);

    messageText = new QLabel(
        looks::hintText(QStringLiteral("У вас нет столько задач.\r Повторите заново.")), this);
    messageText->setObjectName(QStringLiteral("messageText"));
    messageText->setFont(looks::tahoma(13));
    okButton = dialog_buttons::ok(this);
    // The focus lands on the button, so the message is repeated as its description for screen
    // readers.
    okButton->setAccessibleDescription(messageText->text());
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageText);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // Ties the window to the layout's size hint, so it fits the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(messageText->text());
}

void TooFewTasksMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    okButton->setFocus();
}
