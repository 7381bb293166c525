// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window icon of every window, from the program's resources.

namespace window_icon {

// Sets the icon on the application. Call it once the application is made.
void install();

}  // namespace window_icon
