// SPDX-License-Identifier: GPL-3.0-or-later
// Leaks on purpose, for the tests of the sanitizer run's leak suppressions: "library" leaks a
// configuration made inside fontconfig, "own" a block of this program's own.

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace {

// Cleared before exit, so that nothing reachable still points at the leaked memory.
void* volatile leaked = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    if (std::strcmp(argv[1], "library") == 0) {
        leaked = FcInitLoadConfigAndFonts();
    } else if (std::strcmp(argv[1], "own") == 0) {
        leaked = new char[384];
    } else {
        return 2;
    }
    const bool made = leaked != nullptr;
    leaked = nullptr;
    return made ? 0 : 1;
}
