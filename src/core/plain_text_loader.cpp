// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plain_text_loader.h"

#include <QStringDecoder>

#include <optional>
#include <string_view>

#include "core/cp1251.h"

namespace plain_text_loader {
namespace {

std::optional<QString> decodeStrictly(const QByteArray& bytes,
                                      QStringConverter::Encoding encoding) {
    // Stateless, so a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // Decoding runs on this conversion to QString, so hasError() must be asked after it.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeText(const QByteArray& bytes) {
    if (const std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);  // drops the byte-order mark
        return decoder.decode(bytes);
    }
    if (std::optional<QString> utf8 = decodeStrictly(bytes, QStringConverter::Utf8))
        return *utf8;
    // For example, 0xCF 0xF0 is invalid UTF-8 and becomes "Пр" here.
    return cp1251::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace

QString decode(const QByteArray& bytes) {
    QString text = decodeText(bytes);
    // Pairs go first; otherwise one CR LF would end up as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace plain_text_loader
