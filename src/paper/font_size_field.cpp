// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/font_size_field.h"

#include <algorithm>

#include "core/run_time_error.h"

namespace font_size_field {

std::optional<int> pointSize(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const int points = strToInt(text);
    if (points < 1) {
        return std::nullopt;
    }
    // 2000 becomes 1638; 12 stays 12.
    return std::min(points, kMaxPoints);
}

}  // namespace font_size_field
