// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fontconfig reads its configuration files (some tens of them) the first time any text is laid
// out. A reading started at the top of main() does this on a thread of its own while the
// application is made and the working folder locked and mended; the program's font waits for it.

namespace font_warm_up {

// Starts reading the configuration; the end of its scope waits for the reading.
class Reading {
public:
    Reading();
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// Waits until the reading has ended; returns at once when none was started. Text laid out sooner
// would read the whole configuration a second time instead of waiting for it.
void wait();

}  // namespace font_warm_up
