// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion between QString and Windows-1251 bytes; every data file keeps its texts in CP1251.

#include <QString>
#include <string>
#include <string_view>

namespace cp1251 {

// Characters with no CP1251 code become '?'; *replaced (when given) tells whether any did.
std::string encode(const QString& text, bool* replaced = nullptr);
QString decode(std::string_view bytes);
// Writes the UTF-16 units of bytes, one per byte, at out (room for bytes.size() units).
void decodeInto(std::string_view bytes, char16_t* out);

// The byte of one UTF-16 unit, or -1 when it has none (as for a surrogate).
int byteOf(char16_t unit);

// True when every character of text has a CP1251 code.
bool canEncode(const QString& text);

}  // namespace cp1251
