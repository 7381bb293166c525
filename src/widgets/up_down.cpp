// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/event_handler.h"

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent),
      buddy_(buddy),
      minimum_(minimum),
      maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    upButton = new QToolButton(this);
    upButton->setObjectName(QStringLiteral("upButton"));
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setObjectName(QStringLiteral("downButton"));
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {upButton, downButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);  // the edit takes the Up and Down keys
        layout->addWidget(button);
    }
    // Two arrows as wide as a scroll bar, one above the other, as tall together as the edit.
    const int arrowWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int arrowHeight = (buddy_->sizeHint().height() + 1) / 2;
    for (QToolButton* button : {upButton, downButton}) {
        button->setFixedSize(arrowWidth, arrowHeight);
    }
    upButton->setAccessibleName(QStringLiteral("Больше"));
    downButton->setAccessibleName(QStringLiteral("Меньше"));
    onEvent(upButton, &QToolButton::clicked, this, [this] { stepBy(1); });
    onEvent(downButton, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(buddy_, &QLineEdit::textChanged, this, &UpDown::followBuddy);
    buddy_->installEventFilter(this);
}

// Changes only the stored position; the edit's text stays as it is.
void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::stepBy(int steps) {
    setPosition(position_ + steps);
    buddy_->setText(QString::number(position_));
}

// Text that is not a number leaves the position alone, and the next step overwrites it. In a range
// of 1 to 10, typing 25 sets the position to 10 while the edit still shows 25; Down then writes 9.
void UpDown::followBuddy(const QString& text) {
    bool valid = false;
    const qlonglong number = text.trimmed().toLongLong(&valid);
    if (valid) {
        // Clamped while still 64 bits wide, so the cast to int cannot cut off a large number.
        setPosition(static_cast<int>(std::clamp<qlonglong>(number, minimum_, maximum_)));
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is used up here and does not reach the edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
