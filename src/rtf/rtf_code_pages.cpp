// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_code_pages.h"

#include <QByteArray>

#include <utility>

namespace rtf_detail {
namespace {

QStringDecoder decoderFor(int codePage) {
    if (codePage == 65001)
        return QStringDecoder(QStringConverter::Utf8);
    if (codePage == 10000)
        return QStringDecoder("macintosh");
    // Qt looks decoders up by name, so 437 is tried as windows-437, cp437 and IBM437 until one is
    // known.
    for (const char* prefix : {"windows-", "cp", "IBM"}) {
        QStringDecoder decoder((prefix + QByteArray::number(codePage)).constData());
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder("windows-1252");
}

}  // namespace

int codePageOfCharset(int charset) {
    static constexpr std::pair<int, int> kCodePages[] = {
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250}, {254, 437}};
    for (const auto& [set, codePage] : kCodePages) {
        if (set == charset)
            return codePage;
    }
    return 0;
}

QString CodePageDecoders::decode(int codePage, QByteArrayView bytes) {
    auto found = decoders_.find(codePage);
    if (found == decoders_.end())
        found = decoders_.emplace(codePage, decoderFor(codePage)).first;
    QStringDecoder& decoder = found->second;
    // Even the fallback decoder can be unavailable in Qt, and then each byte becomes the Latin-1
    // character of the same value.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    // The decoder is shared between calls; without the reset, half a multi-byte character ending
    // one text would spoil the start of the next.
    decoder.resetState();
    return decoder.decode(bytes);
}

}  // namespace rtf_detail
