// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf_reader {

// True when the bytes begin as an RTF document does ("{\rtf" after optional white space).
bool looksLikeRtf(const QByteArray& bytes);

// Replaces the document's content with the text of the RTF bytes and its fonts, sizes, bold,
// italic, underline, strike-out, colours, paragraph alignment and list paragraphs. Tables,
// pictures, headers, metadata and every destination it does not know are left out without
// disturbing the text. Damaged input (unbalanced braces, a cut-off file, absurd numbers) loads
// as much text as can be recovered. When memory runs out, the text read so far stays and a
// RunTimeError says so. The undo history is cleared.
void readRtf(const QByteArray& rtf, QTextDocument& document);

}  // namespace rtf_reader
