/*
 * Buttons and arrow keys both go through stepBy, which moves the clamped position first and then
 * writes it into the bound edit. That write emits textChanged and so re-enters followEdit, which
 * only sets the position and never the text, so the exchange ends there. Until bindTo is called
 * there is no edit, and steps change the position alone.
 */
#include "settings/up_down_counter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDownCounter::UpDownCounter(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum) {
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setAccessibleName(QStringLiteral("Больше"));
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setAccessibleName(QStringLiteral("Меньше"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFixedSize(17, 12);
        // The edit takes the keyboard; its arrow keys step the counter.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDownCounter::bindTo(QLineEdit* edit) {
    edit_ = edit;
    connect(edit_, &QLineEdit::textChanged, this, &UpDownCounter::followEdit);
    edit_->installEventFilter(this);
}

void UpDownCounter::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDownCounter::stepBy(int steps) {
    // Clamping comes before the write, so the edit never receives a number outside the range: at a
    // maximum of 20, a step up writes 20 again.
    setPosition(position_ + steps);
    if (edit_) {
        edit_->setText(QString::number(position_));
    }
}

void UpDownCounter::followEdit(const QString& text) {
    bool valid = false;
    const qlonglong number = text.trimmed().toLongLong(&valid);
    if (valid) {
        // The clamp runs on 64 bits before the narrowing, so a typed 5000000000 gives the maximum
        // and not a wrapped int. The edit keeps the typed text until the next step.
        setPosition(static_cast<int>(std::clamp<qlonglong>(number, minimum_, maximum_)));
    }
}

bool UpDownCounter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true keeps the key from the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
