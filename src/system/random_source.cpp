// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/random_source.h"

int SeededRandom::uniform(int low, int high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(engine_);
}
