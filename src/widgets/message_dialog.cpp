// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/message_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/looks.h"
#include "widgets/read_only_note.h"

MessageDialog::MessageDialog(const Message& message, QWidget* parent)
    : QDialog(parent, looks::fixedDialogFlags()) {
    setObjectName(message.objectName);
    setWindowTitle(message.caption);
    const QStringList& lines = message.lines;
    const Looks& textLooks = message.looks;
    looks::applyWindowLooks(this);

    messageText = makeReadOnlyNote(this, QStringLiteral("messageText"));
    messageText->setFont(looks::tahoma(textLooks.pixelSize, textLooks.boldRed));
    messageText->setFocusPolicy(Qt::NoFocus);
    messageText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (textLooks.boldRed) {
        looks::setAlertColour(messageText);
    }
    messageText->setPlainText(lines.join(QLatin1Char('\n')));
    messageText->setAccessibleName(lines.join(QLatin1Char(' ')).simplified());
    const QFontMetrics metrics(messageText->font());
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    messageText->setFixedSize(width + 40,
                              metrics.lineSpacing() * static_cast<int>(lines.size()) + 16);

    okButton = dialog_buttons::ok(this, message.buttonCaption);
    // The text never takes the focus, so the button that has it reads the message out.
    okButton->setAccessibleDescription(messageText->accessibleName());
    if (message.caption.isEmpty()) {
        setAccessibleName(messageText->accessibleName());
    }
    if (!message.toolTip.isEmpty()) {
        setToolTip(message.toolTip);
        setAccessibleDescription(message.toolTip);
    }
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageText);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    okButton->setFocus();
}
