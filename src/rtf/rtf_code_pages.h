// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: the code pages that text bytes and font charsets name.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <unordered_map>

namespace rtf_detail {

constexpr int kDefaultCodePage = 1252;  // \ansi

// The code page of a font's \fcharset; 0 means the document's own.
int codePageOfCharset(int charset);

// Decodes bytes in a code page given by number, keeping one decoder per code page. A code page
// Qt does not know decodes as Windows-1252.
class CodePageDecoders {
public:
    QString decode(int codePage, QByteArrayView bytes);

private:
    std::unordered_map<int, QStringDecoder> decoders_;
};

}  // namespace rtf_detail
