/*
 * Steps the number in a line edit from two arrow buttons or the Up and Down keys, all through
 * stepBy. A number in the edit takes precedence over position_, which is updated only by a step,
 * so position() can lag behind typed text. The constructor does not write the starting position
 * into the edit. The edit is used through a plain pointer and must be alive whenever a step is
 * taken.
 */
#include "paper/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/event_handler.h"

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    upButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {upButton, downButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);  // the edit takes the Up and Down keys
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    upButton->setAccessibleName(QStringLiteral("Больше"));
    downButton->setAccessibleName(QStringLiteral("Меньше"));
    onEvent(upButton, &QToolButton::clicked, this, [this] { stepBy(1); });
    onEvent(downButton, &QToolButton::clicked, this, [this] { stepBy(-1); });
    // Lets eventFilter see the edit's key presses before the edit handles them.
    buddy_->installEventFilter(this);
}

void UpDown::stepBy(int steps) {
    // A number typed into the edit is where the counter goes on from.
    bool isNumber = false;
    const int typed = buddy_->text().trimmed().toInt(&isNumber);
    if (isNumber) {
        // The typed number is brought into range before the step: with a range of 1 to 10, a typed
        // 50 becomes 10 and a step down gives 9, not 10. Empty or non-numeric text leaves the last
        // position as the start.
        position_ = std::clamp(typed, minimum_, maximum_);
    }
    position_ = std::clamp(position_ + steps, minimum_, maximum_);
    buddy_->setText(QString::number(position_));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the key, so the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
