// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF writer: control words and text written as 7-bit RTF source.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace rtf_detail {

// \word followed by its number, e.g. \fs24.
void appendControlWord(QByteArray& out, const char* word, int value);

// \'hh, the form of a byte outside ASCII.
void appendHexByte(QByteArray& out, uchar byte);

// The text with RTF's special characters escaped, tabs and line separators as control words,
// CP1251 characters as \'hh and every other character as \uN with a '?' fallback.
void appendEscapedText(QByteArray& out, QStringView text);

}  // namespace rtf_detail
