// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/short_string.h"

#include <algorithm>
#include <cstring>

namespace short_string {

std::string cut(std::string_view text, std::size_t maxLength) {
    return std::string(text.substr(0, std::min(text.size(), maxLength)));
}

void write(char* field, std::size_t maxLength, std::string_view text) {
    const std::size_t length = std::min(text.size(), maxLength);
    // The length must fit one byte, so maxLength may be 255 at most; a field then takes 256 bytes.
    field[0] = static_cast<char>(length);
    std::memcpy(field + 1, text.data(), length);
}

void writeWhole(char* field, std::size_t maxLength, std::string_view text) {
    const std::size_t length = std::min(text.size(), maxLength);
    field[0] = static_cast<char>(length);
    std::memcpy(field + 1, text.data(), length);
    // Clears what a longer earlier text left behind.
    std::memset(field + 1 + length, 0, maxLength - length);
}

std::string read(const char* field, std::size_t maxLength) {
    return std::string(view(field, maxLength));
}

}  // namespace short_string
