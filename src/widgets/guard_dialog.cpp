// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/guard_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"

namespace {

// The window manager draws the caption in its own font, which a program cannot ask for; the
// larger of the toolkit's title bar font and its general font, in bold and a little enlarged as
// many desktops draw their title bars, stands in for it. Beside the text a title bar holds the
// window icon and up to three buttons, each about as wide as the bar is high.
int captionWidth(const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    const QFont general = QApplication::font();
    if (QFontMetrics(general).height() > QFontMetrics(font).height()) {
        font = general;
    }
    font.setBold(true);
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 1.3);
    } else {
        font.setPixelSize(font.pixelSize() * 13 / 10);
    }
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + metrics.height() / 2;
    constexpr int kIconAndButtons = 4;
    return metrics.horizontalAdvance(caption) + kIconAndButtons * barHeight + barHeight;
}

}  // namespace

void emptyPasswordField(QLineEdit* field) {
    field->setText(QString());  // setText starts a new undo history, clear() adds to it
}

GuardDialog::GuardDialog(const QString& caption, const QString& prompt, QWidget* parent)
    : QDialog(parent, looks::fixedDialogFlags()) {
    setWindowTitle(caption);
    looks::applyWindowLooks(this);

    auto* layout = new QVBoxLayout(this);
    passwordField = new QLineEdit(this);
    passwordField->setObjectName(QStringLiteral("passwordField"));
    looks::showPasswordStars(passwordField);
    passwordField->setMinimumWidth(passwordField->fontMetrics().averageCharWidth() * 30);
    if (!prompt.isEmpty()) {
        promptLabel = new QLabel(prompt, this);
        promptLabel->setObjectName(QStringLiteral("promptLabel"));
        promptLabel->setFont(looks::tahoma(11, true));
        promptLabel->setBuddy(passwordField);
        layout->addWidget(promptLabel);
    } else {
        passwordField->setAccessibleName(caption);
    }
    layout->addWidget(passwordField);

    okButton = dialog_buttons::ok(this);
    cancelButton = dialog_buttons::cancel(this);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setFont(looks::tahoma(11, true));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    captionRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addItem(captionRoom_);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    fitCaption();
    adjustSize();

    connect(okButton, &QPushButton::clicked, this, &GuardDialog::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &GuardDialog::reject);
}

QString GuardDialog::typedPassword() const {
    return passwordField->text();
}

void GuardDialog::emptyTypedPassword() {
    emptyPasswordField(passwordField);
}

void GuardDialog::surroundPasswordField(QLabel* aboveLabel, QLineEdit* above, QLabel* belowLabel,
                                        QLineEdit* below) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    const int passwordAt =
        column->indexOf(promptLabel ? static_cast<QWidget*>(promptLabel) : passwordField);
    column->insertWidget(passwordAt, aboveLabel);
    column->insertWidget(passwordAt + 1, above);
    const int afterPassword = column->indexOf(passwordField) + 1;
    column->insertWidget(afterPassword, belowLabel);
    column->insertWidget(afterPassword + 1, below);
    setTabOrder(above, passwordField);
    setTabOrder(passwordField, below);
    setTabOrder(below, okButton);
    setTabOrder(okButton, cancelButton);
}

void GuardDialog::okPressed() {
    runHandler([this] { checkEntry(); });
    emptyPasswordField(passwordField);
    accept();
}

void GuardDialog::reject() {
    emptyPasswordField(passwordField);
    runHandler([this] { onCancelled(); });
    QDialog::reject();
}

void GuardDialog::fitCaption() {
    const QMargins margins = layout()->contentsMargins();
    captionRoom_->changeSize(captionWidth(windowTitle()) - margins.left() - margins.right(), 0,
                             QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout()->invalidate();
    layout()->activate();
}

void GuardDialog::showEvent(QShowEvent* event) {
    fitCaption();  // the fonts may have changed since the dialog was made
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    passwordField->setFocus();
}
