#include "widgets/guard_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/event_handler.h"
#include "widgets/looks.h"

namespace {

// The window manager draws the caption in its own font, which a program cannot ask for; the
// toolkit's title bar font, in bold as most title bars show it, stands in for it. Beside the
// text a title bar holds the window icon and up to three buttons, each about as wide as the bar
// is high.
int captionWidth(const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + 12;
    constexpr int kIconAndButtons = 4;
    return metrics.horizontalAdvance(caption) + kIconAndButtons * barHeight + barHeight / 2;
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
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shows *
    Password->setMinimumWidth(260);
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
    captionRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addItem(captionRoom_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fitCaption();

    connect(OKBtn, &QPushButton::clicked, this, &GuardDialog::okPressed);
    connect(CancelBtn, &QPushButton::clicked, this, &GuardDialog::reject);
}

void GuardDialog::okPressed() {
    runHandler([this] { OKBtnClick(); });
    emptyPasswordField(Password);
    accept();
}

void GuardDialog::reject() {
    emptyPasswordField(Password);
    runHandler([this] { CancelBtnClick(); });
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
    Password->setFocus();
}
