// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"

#include <algorithm>

int ScriptedRandom::uniform(int low, int high) {
    requests.emplace_back(low, high);
    if (script.empty()) {
        return low;
    }
    const int value = script.front();
    script.pop_front();
    // std::max keeps clamp's bounds ordered: asked for 5 to 3, it returns 5.
    return std::clamp(value, low, std::max(low, high));
}
