// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_text_decoder.h"

#include <QChar>

namespace rtf_detail {

void TextDecoder::addByte(uchar byte, int codePage) {
    if (bytes_.isEmpty())
        codePage_ = codePage;
    bytes_ += char(byte);
}

QString TextDecoder::takeBytes() {
    if (bytes_.isEmpty())
        return {};
    const QString decoded = decoders_.decode(codePage_, bytes_);
    bytes_.clear();
    highSurrogate_ = 0;  // text between the halves: the pair is broken
    return decoded;
}

QString TextDecoder::unicode(int parameter) {
    // \uN is a signed 16-bit number; a few writers give the code point itself.
    const char32_t code = parameter < 0 ? char32_t(parameter + 65536) : char32_t(parameter);
    if (QChar::isHighSurrogate(code)) {
        highSurrogate_ = char16_t(code);
        return {};
    }
    QString character;
    if (QChar::isLowSurrogate(code)) {
        if (highSurrogate_ != 0)
            character = QString(QChar(highSurrogate_)) + QChar(char16_t(code));
    } else if (code <= 0x10FFFF) {
        character = QString::fromUcs4(&code, 1);
    }
    highSurrogate_ = 0;
    return character;
}

}  // namespace rtf_detail
