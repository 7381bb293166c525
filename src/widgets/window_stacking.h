// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a window above another one without making it that window's child, so that disabling
// the other window does not disable it.

class QWidget;

namespace window_stacking {

// The window manager keeps window above owner (and minimises it with owner). The transient
// parent is set at once and again on every showing, so a native window made anew keeps it.
// A plain Qt::Window becomes a Qt::Dialog: the X11 platform writes WM_TRANSIENT_FOR only for
// dialog-like window types. Call it before window is first shown.
void keepAbove(QWidget* window, QWidget* owner);

}  // namespace window_stacking
