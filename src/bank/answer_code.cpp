// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/answer_code.h"

#include <utility>

#include "bank/question_record.h"
#include "core/run_time_error.h"
#include "core/short_string.h"

namespace answer_code {

std::string firstWord(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    // Without a later space, end is npos and substr() runs to the end of the text.
    const std::size_t end = text.find(' ', start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string digitSort(std::string_view word) {
    std::string sorted(word);
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            // Compared as unsigned, so CP1251 letters sort after ASCII even where char is signed.
            if (static_cast<unsigned char>(sorted[i]) > static_cast<unsigned char>(sorted[j])) {
                std::swap(sorted[i], sorted[j]);
            }
        }
    }
    return sorted;
}

std::int32_t fromLine(std::string_view line) {
    const std::string word = firstWord(line);
    if (word.size() <= 1) {
        return word.size() == 1 && word[0] >= '0' && word[0] <= '9' ? word[0] - '0' : 0;
    }
    // "312 x" gives the word "312", sorted to "123".
    return strToInt(digitSort(word));
}

std::string pictureNameFromLine(std::string_view line) {
    // Cut before splitting, so leading spaces count towards the limit.
    return firstWord(short_string::cut(line, QuestionRecord::kPictureMax));
}

}  // namespace answer_code
