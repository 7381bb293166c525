// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole percentages in integer arithmetic, so that 23 of 40 is 58 and not a float's 57.

#include <cstdint>

namespace percent {

// 100 x part / whole rounded to the nearest integer, exact halves to the even one; 0 when whole
// is 0.
int halfEven(std::int64_t part, std::int64_t whole);

}  // namespace percent
