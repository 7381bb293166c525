// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/current_font.h"

#include <QTextCharFormat>
#include <QTextCursor>

namespace current_font {

QFont at(const QTextCursor& cursor, const QFont& documentFont) {
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection()) {
        // A cursor's format is that of the character before it, so stand just past the first
        // selected character, whichever way the selection was made.
        QTextCursor first(cursor);
        first.setPosition(cursor.selectionStart() + 1);
        format = first.charFormat();
    }
    return format.font().resolve(documentFont);
}

}  // namespace current_font
