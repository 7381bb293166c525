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

// Reads the text of a field; a length byte above maxLength is read as maxLength.
std::string read(const char* field, std::size_t maxLength);

}  // namespace short_string
