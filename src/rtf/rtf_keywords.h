// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: the control words it knows and what each one means.
#pragma once

#include <QByteArrayView>

namespace rtf_detail {

enum class Keyword {
    Unknown,
    // destinations: keep them together, isDestination tests their range
    FontTable,
    ColourTable,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    ListMarker,
    OldStyleList,
    Skipped,
    // document
    CharacterSet,  // value: its code page
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Binary,
    // text
    Paragraph,
    Line,
    Tab,
    Character,  // value: the character
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    StrikeOut,
    Hidden,
    Font,
    FontSize,
    Colour,
    // paragraph formatting
    ParagraphDefaults,
    Alignment,  // value: the Qt::Alignment
    ListNumber,
    ListLevelNumber,
    // tables
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    LevelNumberFormat,
    ListId,
    // old-style numbering
    OldStyleBullet,
    OldStyleNumbered,
    OldStyleLevel,
    OldStyleNumberStyle,  // value: the QTextListFormat::Style
};

struct KeywordEntry {
    Keyword keyword = Keyword::Unknown;
    int value = 0;
};

// The destinations stand together in Keyword, so one range test finds them.
inline bool isDestination(Keyword keyword) {
    return keyword >= Keyword::FontTable && keyword <= Keyword::Skipped;
}

// The meaning of a control word's name; an unknown name gives Keyword::Unknown.
KeywordEntry lookUp(QByteArrayView name);

}  // namespace rtf_detail
