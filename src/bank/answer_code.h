// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules by which a line of test text becomes an answer code or a picture name.
// All texts are CP1251 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace answer_code {

// The text from the first non-space up to the next space; only code 32 is a blank.
std::string firstWord(std::string_view text);

// Exchange sort of the characters by code, ascending; nothing is removed.
std::string digitSort(std::string_view word);

// The answer code of a correct-answers line: the digits of its first word in ascending order.
// A one-character word never fails (a non-digit gives 0); a longer word that is not an integer
// once sorted throws the conversion error naming the sorted word.
std::int32_t fromLine(std::string_view line);

// The picture name of a picture line: the first word of its first 30 characters.
std::string pictureNameFromLine(std::string_view line);

}  // namespace answer_code
