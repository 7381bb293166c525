// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_check.h"

#include "core/run_time_error.h"
#include "core/short_string.h"

namespace settings_check {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of decimal digits as an integer. Anything else, a sign included, is a conversion
// error, so a stored range never holds more than one hyphen.
int digitsToInt(const std::string& digits) {
    for (char c : digits) {
        if (!isDigit(c)) {
            throw RunTimeError::invalidInteger(digits);
        }
    }
    return strToInt(digits);
}

}  // namespace

std::string checkCount(std::string_view text, int bankCount) {
    std::string digits;
    for (char c : text) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    // An empty entry is rejected before the conversion; "0" is the mark of a rejected count.
    if (text.empty()) {
        return "0";
    }
    const int count = digitsToInt(digits);
    if (count > bankCount || count > kMaxQuestionsPerStudent) {
        return "0";
    }
    return short_string::cut(digits, TestSettingsRecord::kFieldMax);
}

std::string checkRange(std::string_view text, int& bound) {
    std::string kept;
    for (char c : text) {
        if (kept.size() == TestSettingsRecord::kFieldMax) {
            break;
        }
        if (isDigit(c) || c == '-') {
            kept += c;
        }
    }
    if (text.empty()) {
        return {};
    }
    // Splits at the first hyphen; a second one stays in the right part and makes digitsToInt()
    // throw.
    const std::size_t hyphen = kept.find('-');
    const std::string before = hyphen == std::string::npos ? std::string() : kept.substr(0, hyphen);
    const std::string after = hyphen == std::string::npos ? kept : kept.substr(hyphen + 1);
    const int a = digitsToInt(before);
    const int b = digitsToInt(after);

    // Ends typed in reverse are swapped: "17-14" becomes "14-17". Equal ends are allowed.
    const bool ascending = a < b;
    const std::string range = ascending ? before + '-' + after : after + '-' + before;
    const int high = ascending ? b : a;
    const int low = ascending ? a : b;
    const bool accepted = high < bound;
    // The bound moves even when the range is rejected, so the next grade is measured against what
    // was typed.
    bound = low;
    return accepted ? range : std::string();
}

bool checkEntries(const SettingsEntries& entries, int bankCount, TestSettingsRecord& current) {
    current.questionCount = checkCount(entries.questionCount, bankCount);
    // One more than the count lets the top range end at the count itself. With 20 questions the
    // bound is 21: "18-20" passes and lowers it to 18, so the next range may reach 17 at most.
    int bound = strToInt(current.questionCount) + 1;
    current.grade5Range = checkRange(entries.grade5, bound);
    current.grade4Range = checkRange(entries.grade4, bound);
    current.grade3Range = checkRange(entries.grade3, bound);
    current.grade2Range = checkRange(entries.grade2, bound);
    // The record has been overwritten by now even when the result is false.
    return current.questionCount != "0" && !current.grade5Range.empty() &&
           !current.grade4Range.empty() && !current.grade3Range.empty() &&
           !current.grade2Range.empty();
}

}  // namespace settings_check
