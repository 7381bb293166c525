// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/font_warm_up.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <mutex>
#include <thread>

namespace font_warm_up {

namespace {

std::mutex& readerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Joined at exit too, should the program end some other way while the reading runs.
struct Reader {
    std::thread thread;
    ~Reader() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};

std::thread& reader() {
    static Reader holder;
    return holder.thread;
}

}  // namespace

// The configuration read here becomes fontconfig's current one, which the toolkit's font
// database then finds instead of reading its own.
Reading::Reading() {
    const std::lock_guard lock(readerMutex());
    reader() = std::thread([] { FcInit(); });
}

Reading::~Reading() {
    wait();
}

void wait() {
    const std::lock_guard lock(readerMutex());
    if (reader().joinable()) {
        reader().join();
        // The thread's own heap keeps the parser's scratch memory; it goes back to the system.
        malloc_trim(0);
    }
}

}  // namespace font_warm_up
