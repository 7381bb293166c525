// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Grade ranges ("18-20": the numbers of right answers that earn a grade) and the grade of a
// finished session. Texts are CP1251.

#include <array>
#include <string>
#include <string_view>

namespace grading {

struct GradeRange {
    int low = 0;
    int high = 0;
    bool contains(int right) const { return low <= right && right <= high; }
};

// Leading spaces are skipped; the low part runs to the first "-", the high part from there to
// the next space. A part that is not an integer throws the conversion error naming it.
GradeRange parseGradeRange(std::string_view text);

// The ranges for 5, 4, 3 and 2, in that order; throws as parseGradeRange does.
std::array<GradeRange, 4> parseGradeRanges(const std::array<std::string, 4>& texts);

// "5" when every question was answered right. Otherwise the grade whose range holds right (a
// later match of 4, 3, 2 replacing an earlier one); a count in no range gets the highest grade
// whose range starts at or below it, and "2" below every range.
std::string gradeFor(int right, int questions, const std::array<GradeRange, 4>& ranges);

}  // namespace grading
