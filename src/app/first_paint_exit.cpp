// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace first_paint_exit {

namespace {

class QuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Queued, so that the paint itself completes first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
            // Removed at the first paint, so later paints do not queue further quits.
            watched->removeEventFilter(this);
        }
        // False passes the event on; true would keep the window from painting.
        return false;
    }
};

}  // namespace

void watch(QWidget* window) {
    if (qEnvironmentVariableIsEmpty("ZACHET_EXIT_AT_FIRST_PAINT")) {
        return;
    }
    // The window is the filter's parent and deletes it.
    window->installEventFilter(new QuitAfterPaint(window));
}

}  // namespace first_paint_exit
