// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font a font dialog starts from: what the teacher sees at the cursor or in the selection.

#include <QFont>

class QTextCursor;

namespace current_font {

// With a selection, the font of its first character; without one, the font at the cursor,
// including any formatting chosen there for the next typed text. What the character's format
// leaves open comes from documentFont.
QFont at(const QTextCursor& cursor, const QFont& documentFont);

}  // namespace current_font
