// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_text_encoding.h"

#include <QChar>
#include <QString>

#include <string>
#include <vector>

#include "core/cp1251.h"

namespace rtf_detail {
namespace {

// The CP1251 byte of a UTF-16 unit, or -1 when the code page has none.
int encodeUnit(char16_t unit) {
    bool replaced = false;
    const std::string bytes = cp1251::encode(QString(QChar(unit)), &replaced);
    return replaced || bytes.size() != 1 ? -1 : static_cast<unsigned char>(bytes[0]);
}

// The same, from a table of every unit made on first use: text is mostly Cyrillic, and
// encoding it one character at a time would allocate two strings for each.
int cp1251Byte(char16_t unit) {
    static const std::vector<qint16> table = [] {
        std::vector<qint16> bytes(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u)
            bytes[u] = qint16(encodeUnit(char16_t(u)));
        return bytes;
    }();
    return table[unit];
}

// \uN takes a signed 16-bit number; the '?' after it is the one fallback byte \uc1 announces.
void appendUnicode(QByteArray& out, char16_t unit) {
    appendControlWord(out, "u", int(qint16(unit)));
    out += '?';
}

}  // namespace

void appendControlWord(QByteArray& out, const char* word, int value) {
    out += '\\';
    out += word;
    out += QByteArray::number(value);
}

void appendHexByte(QByteArray& out, uchar byte) {
    static const char kDigits[] = "0123456789abcdef";
    const char escape[] = {'\\', '\'', kDigits[byte >> 4], kDigits[byte & 0xF]};
    out.append(escape, sizeof escape);
}

void appendEscapedText(QByteArray& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter) {
            continue;  // control characters and embedded objects have no text to keep
        } else if (const int byte = cp1251Byte(c); byte >= 0) {
            appendHexByte(out, uchar(byte));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            appendUnicode(out, c);
            appendUnicode(out, text[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            out += '?';  // half a surrogate pair is no character
        } else {
            appendUnicode(out, c);
        }
    }
}

}  // namespace rtf_detail
