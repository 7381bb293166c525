// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: turns the text's bytes and \uN characters into Unicode.
#pragma once

#include <QByteArray>
#include <QString>

#include "rtf/rtf_code_pages.h"

namespace rtf_detail {

// Bytes are gathered while nothing else comes between them and decoded together, so the
// characters of multi-byte code pages stay whole; \uN halves of a surrogate pair are joined.
class TextDecoder {
public:
    // The code page of a run's first byte decodes the whole run.
    void addByte(uchar byte, int codePage);

    // The text of the bytes gathered since the last call; empty when there are none.
    QString takeBytes();

    // The character of \uN; empty for the first half of a surrogate pair and for no character.
    QString unicode(int parameter);

private:
    CodePageDecoders decoders_;
    QByteArray bytes_;
    int codePage_ = kDefaultCodePage;
    char16_t highSurrogate_ = 0;
};

}  // namespace rtf_detail
