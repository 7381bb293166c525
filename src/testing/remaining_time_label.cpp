// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/remaining_time_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

const QString kName = QStringLiteral("Осталось времени");

// The label's accessible interface reads the time straight from the label, so that a screen
// reader finds the current time whenever it asks, while only announce() sends it an event.
class RemainingTimeAccessible : public QAccessibleWidget {
public:
    explicit RemainingTimeAccessible(RemainingTimeLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const RemainingTimeLabel*>(widget())->spokenText();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* remainingTimeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("RemainingTimeLabel") && object && object->isWidgetType()) {
        return new RemainingTimeAccessible(static_cast<RemainingTimeLabel*>(object));
    }
    return nullptr;
}

}  // namespace

RemainingTimeLabel::RemainingTimeLabel(QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(remainingTimeAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // With an accessible name of its own, a label sends no name change for each new text.
    setAccessibleName(kName);
}

QString RemainingTimeLabel::spokenText() const {
    const QString time = text().trimmed();
    return time.isEmpty() ? accessibleName() : accessibleName() + QLatin1Char(' ') + time;
}

void RemainingTimeLabel::announce() {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
