// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/percent.h"

namespace percent {

int halfEven(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return 0;
    }
    const std::int64_t scaled = 100 * part;
    std::int64_t quotient = scaled / whole;
    const std::int64_t twiceRemainder = 2 * (scaled % whole);
    // 1 of 8 is 12.5 and stays 12; 3 of 8 is 37.5 and becomes 38.
    if (twiceRemainder > whole || (twiceRemainder == whole && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<int>(quotient);
}

}  // namespace percent
