#include "platform/window_stacking.h"

#include <QWidget>
#include <QWindow>

namespace window_stacking {

void keepAbove(QWidget* window, QWidget* owner) {
    // Both need their native windows before a transient parent can be set.
    window->winId();
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

}  // namespace window_stacking
