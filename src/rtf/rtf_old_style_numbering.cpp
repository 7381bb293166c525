// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_old_style_numbering.h"

#include <algorithm>

#include "rtf/rtf_list_numbering.h"

namespace rtf_detail {

void OldStyleNumbering::word(const KeywordEntry& entry, bool hasParameter, int parameter) {
    switch (entry.keyword) {
        case Keyword::OldStyleBullet:
            bullet_ = true;
            break;
        case Keyword::OldStyleNumbered:
            numbered_ = true;
            break;
        case Keyword::OldStyleLevel:
            numbered_ = true;
            // \pnlvl3 gives level 2, while \pnlvl0 is held at 0 and \pnlvl12 at 8.
            if (hasParameter)  // \pnlvlN counts levels from 1
                level_ = std::clamp(parameter - 1, 0, kListLevelCount - 1);
            break;
        case Keyword::OldStyleNumberStyle:
            numberStyle_ = QTextListFormat::Style(entry.value);
            break;
        default:
            break;
    }
}

// A bullet wins whatever the order of the words; a number style without \pnlvl or \pnlvlbody
// counts for nothing.
QTextListFormat::Style OldStyleNumbering::style() const {
    if (bullet_)
        return QTextListFormat::ListDisc;
    return numbered_ ? numberStyle_ : QTextListFormat::ListStyleUndefined;
}

}  // namespace rtf_detail
