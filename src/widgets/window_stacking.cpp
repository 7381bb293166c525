// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/window_stacking.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "widgets/event_handler.h"

namespace window_stacking {

namespace {

void setTransientParent(QWidget& window, QWidget& owner) {
    // Both need their native windows before a transient parent can be set.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

// Sets the transient parent again just before each showing: the platform reads it when the
// native window is shown.
class TransientParentKeeper : public QObject {
public:
    TransientParentKeeper(QWidget* window, QWidget* owner) : QObject(window), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && owner_) {
            runHandler([&] { setTransientParent(*static_cast<QWidget*>(watched), *owner_); });
        }
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

}  // namespace

void keepAbove(QWidget* window, QWidget* owner) {
    if (window->windowType() == Qt::Window) {
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    }
    setTransientParent(*window, *owner);
    window->installEventFilter(new TransientParentKeeper(window, owner));
}

}  // namespace window_stacking
