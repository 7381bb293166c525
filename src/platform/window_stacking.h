#pragma once
// Keeps a window above another one without making it that window's child, so that disabling
// the other window does not disable it.

class QWidget;

namespace window_stacking {

// The window manager keeps window above owner (and minimises it with owner).
void keepAbove(QWidget* window, QWidget* owner);

}  // namespace window_stacking
