// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF writer: turns a QTextDocument into the bytes of an RTF document.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf_detail {

// The document as RTF; throws std::bad_alloc when memory runs out.
QByteArray documentToRtf(const QTextDocument& document);

}  // namespace rtf_detail
