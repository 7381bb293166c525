// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's checks of the question count and the grade ranges, on typed texts.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz_support.h"
#include "settings/settings_check.h"

namespace {

// The empty text needs its own test, because all_of is true for an empty range.
bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The range takes in -1 and 0 as well as ordinary bank sizes.
    const int bankCount = input.ConsumeIntegralInRange<int>(-1, 100);
    settings_check::SettingsEntries entries;
    // The fields are drawn in a fixed order, up to 24 characters each; when the input runs out,
    // the remaining ones are empty.
    for (std::string* field : {&entries.questionCount, &entries.grade5, &entries.grade4,
                               &entries.grade3, &entries.grade2}) {
        *field = input.ConsumeRandomLengthString(24);
    }

    fuzz::runStep([&] {
        const std::string count = settings_check::checkCount(entries.questionCount, bankCount);
        if (!allDigits(count)) {
            fuzz::fail("an accepted question count is not digits");
        }
    });
    // The highest grade has no grade above it, so its bound is an arbitrary number from the input.
    int bound = input.ConsumeIntegral<int>();
    for (const std::string* range :
         {&entries.grade5, &entries.grade4, &entries.grade3, &entries.grade2}) {
        // checkRange changes bound through its reference, so the old value is kept for the
        // comparison. With a bound of 101, "80-90" passes and leaves 80, and the next range must
        // then end at 79 or lower.
        const int before = bound;
        fuzz::runStep([&] {
            const std::string checked = settings_check::checkRange(*range, bound);
            if (checked.empty()) {
                return;
            }
            // Smaller number first, ending below the grade above, whose low end is the bound.
            const std::size_t hyphen = checked.find('-');
            if (hyphen == std::string::npos) {
                fuzz::fail("an accepted grade range has no hyphen");
            }
            const int low = strToInt(checked.substr(0, hyphen));
            const int high = strToInt(checked.substr(hyphen + 1));
            if (low > high || high >= before || bound != low) {
                fuzz::fail("an accepted grade range is out of order or above the grade above it");
            }
        });
    }
    TestSettingsRecord current;
    // Runs the combined check on the same entries; its result is not examined, so only a crash
    // counts here.
    fuzz::runStep([&] { settings_check::checkEntries(entries, bankCount, current); });
    return 0;
}
