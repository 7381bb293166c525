// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short strings: one length byte, then up to N CP1251 characters, in N+1 bytes of a record.

#include <cstddef>
#include <string>
#include <string_view>

namespace short_string {

// Cuts text to at most maxLength characters (bytes, as every text here is CP1251).
std::string cut(std::string_view text, std::size_t maxLength);

// Writes text, cut to maxLength, at field; bytes after the text keep their old contents.
void write(char* field, std::size_t maxLength, std::string_view text);

// Writes all maxLength + 1 bytes of the field: text cut to maxLength, then zeros.
void writeWhole(char* field, std::size_t maxLength, std::string_view text);

// Reads the text of a field; a length byte above maxLength is read as maxLength.
std::string read(const char* field, std::size_t maxLength);
// The same text, in place in the field.
inline std::string_view view(const char* field, std::size_t maxLength) {
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(field[0]));
    return std::string_view(field + 1, length < maxLength ? length : maxLength);
}

}  // namespace short_string
