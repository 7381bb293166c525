// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: reads the tokens of an RTF document into a QTextDocument.
#pragma once

#include <QByteArrayView>

class QTextDocument;

namespace rtf_detail {

// Appends the text of the RTF to the document; damaged input yields what can be recovered.
void parseRtf(QByteArrayView rtf, QTextDocument& document);

}  // namespace rtf_detail
