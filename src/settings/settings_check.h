// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks that turn the settings dialog's entries into a test settings record: the question
// count against the bank and the four grade ranges, each ending below the low end of the grade
// above it. Texts are CP1251 bytes.

#include <string>
#include <string_view>

#include "settings/settings_records.h"

namespace settings_check {

inline constexpr int kMaxQuestionsPerStudent = 30;

// The digits of text as typed, or "0" when the count is rejected (nothing typed, more than
// bankCount or more than 30). Throws the conversion error when text has no digit at all or
// its digits exceed the integer range.
std::string checkCount(std::string_view text, int bankCount);

// The grade range of text, smaller number first, or empty when nothing was typed or the range
// does not end below bound. bound becomes the range's low end (left alone when nothing was
// typed). Throws the conversion error when a number is missing or there is a second hyphen.
std::string checkRange(std::string_view text, int& bound);

struct SettingsEntries {
    std::string questionCount;
    std::string grade5;
    std::string grade4;
    std::string grade3;
    std::string grade2;
};

// Checks the entries field by field into current and tells whether current may be saved. A
// conversion error ends the checks at that field; the fields checked before keep their values.
bool checkEntries(const SettingsEntries& entries, int bankCount, TestSettingsRecord& current);

}  // namespace settings_check
