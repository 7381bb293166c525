// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader and writer: the font sizes both sides agree on, in half points.
#pragma once

namespace rtf_detail {

constexpr int kDefaultHalfPoints = 24;  // 12 pt, the size of text that names none
constexpr int kMaxHalfPoints = 3276;    // the largest size word processors accept (1638 pt)

}  // namespace rtf_detail
