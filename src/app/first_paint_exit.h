// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the start-up benchmark: with ZACHET_EXIT_AT_FIRST_PAINT set, the program quits as soon as
// the given window has painted itself once. Nothing else reads that variable.

class QWidget;

namespace first_paint_exit {

// Watches window when the variable is set; does nothing otherwise.
void watch(QWidget* window);

}  // namespace first_paint_exit
