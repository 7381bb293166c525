// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: what a group of the document sets, inherited by the groups in it.
#pragma once

#include <QTextListFormat>
#include <Qt>

#include "rtf/rtf_font_size.h"

namespace rtf_detail {

// Where the text and control words of a group go.
enum class Destination {
    Body,
    Skip,
    FontTable,
    ColourTable,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    ListMarker,  // the marker text of a list paragraph, for readers without list tables
    OldStyleList,
};

struct CharacterState {
    int font = -1;    // -1: the document's default font
    int colour = -1;  // -1: automatic
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;

    bool operator==(const CharacterState&) const = default;
};

struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int listNumber = 0;  // \ls; 0: none
    int listLevel = 0;
    QTextListFormat::Style oldStyleList = QTextListFormat::ListStyleUndefined;
    int oldStyleLevel = 0;
};

struct GroupState {
    Destination destination = Destination::Body;
    CharacterState characters;
    ParagraphState paragraph;
    int unicodeSkip = 1;  // \ucN: the fallback bytes after each \uN
};

}  // namespace rtf_detail
