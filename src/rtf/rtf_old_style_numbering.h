// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: the paragraph numbering of an old-style {\pn ...} group.
#pragma once

#include <QTextListFormat>

#include "rtf/rtf_keywords.h"

namespace rtf_detail {

// Gathers the words of one {\pn ...} group; the group's end gives its style to the paragraph.
class OldStyleNumbering {
public:
    void start() { *this = OldStyleNumbering{}; }
    void word(const KeywordEntry& entry, bool hasParameter, int parameter);

    // ListStyleUndefined when the group makes the paragraph neither bulleted nor numbered.
    QTextListFormat::Style style() const;
    int level() const { return level_; }

private:
    bool bullet_ = false;
    bool numbered_ = false;
    QTextListFormat::Style numberStyle_ = QTextListFormat::ListDecimal;
    int level_ = 0;
};

}  // namespace rtf_detail
