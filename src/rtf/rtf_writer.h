// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextDocument;

namespace rtf_writer {

// The document as RTF 1.x in the CP1251 code page: font, colour and list tables, character
// formats (font, size, bold, italic, underline, strike-out, colour), paragraph alignment and
// list paragraphs. Characters outside CP1251 are written as \uN with a '?' fallback, so the
// result is plain 7-bit ASCII.
QByteArray toRtf(const QTextDocument& document);

// Writes toRtf(document) to an open device. On failure returns false and, when error is given,
// sets it to the reason (the device's own message where it has one).
bool writeRtf(const QTextDocument& document, QIODevice& device, QString* error = nullptr);

// Replaces the file with the document's RTF through a temporary file and an atomic rename, so a
// failed write leaves any earlier file untouched.
bool writeRtfFile(const QTextDocument& document, const QString& fileName, QString* error = nullptr);

}  // namespace rtf_writer
