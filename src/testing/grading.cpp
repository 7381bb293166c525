// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/grading.h"

#include "core/run_time_error.h"

namespace grading {

namespace {

const std::array<const char*, 4> kGrades = {"5", "4", "3", "2"};

}  // namespace

GradeRange parseGradeRange(std::string_view text) {
    // A text of spaces alone gives npos, which min() turns into the length, because substr()
    // throws for a start beyond the end.
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const std::string_view rest = text.substr(start);
    const std::size_t hyphen = rest.find('-');
    const std::string_view lowPart = rest.substr(0, hyphen);
    std::string_view highPart;
    if (hyphen != std::string_view::npos) {
        highPart = rest.substr(hyphen + 1);
        highPart = highPart.substr(0, highPart.find(' '));
    }
    GradeRange range;
    range.low = strToInt(lowPart);
    range.high = strToInt(highPart);
    return range;
}

std::array<GradeRange, 4> parseGradeRanges(const std::array<std::string, 4>& texts) {
    std::array<GradeRange, 4> ranges;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ranges[i] = parseGradeRange(texts[i]);
    }
    return ranges;
}

std::string gradeFor(int right, int questions, const std::array<GradeRange, 4>& ranges) {
    if (right == questions) {
        return kGrades[0];  // every question answered right, whatever the ranges say
    }
    std::string grade;
    if (ranges[0].contains(right)) {
        grade = kGrades[0];
    }
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].contains(right)) {
            grade = kGrades[i];
        }
    }
    if (!grade.empty()) {
        return grade;
    }
    // With lows 18, 14, 10 and 0 and a gap at 17, the first low is too high and 14 fits, so 17
    // earns a "4".
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].low <= right) {
            return kGrades[i];
        }
    }
    return kGrades[3];
}

}  // namespace grading
