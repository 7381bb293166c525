// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_tables.h"

#include <algorithm>
#include <climits>

#include "rtf/rtf_code_pages.h"
#include "rtf/rtf_list_numbering.h"

namespace rtf_detail {

const FontEntry* DocumentTables::font(int number) const {
    // Only a negative number falls back to the default font; a number of zero or more that the
    // table lacks gives null.
    const auto found = fonts_.find(number >= 0 ? number : defaultFont_);
    return found != fonts_.end() ? &found->second : nullptr;
}

void DocumentTables::fontTableWord(Keyword keyword, int parameter) {
    switch (keyword) {
        case Keyword::Font:
            // The next \fN also closes an entry that is still open, so a name without its ';' is
            // kept.
            finishFontEntry();
            fontEntryOpen_ = true;
            fontEntryNumber_ = parameter;
            fontEntryCodePage_ = 0;
            break;
        case Keyword::FontCharset:
            fontEntryCodePage_ = codePageOfCharset(parameter);
            break;
        case Keyword::FontCodePage:
            // A code page of zero or less is ignored, which leaves the one derived from the
            // charset in force.
            if (parameter > 0)
                fontEntryCodePage_ = parameter;
            break;
        default:
            break;
    }
}

void DocumentTables::finishFontEntry() {
    if (!fontEntryOpen_)
        return;
    // A name keeps no control character (a tab included): the writer could not write it back
    // into the font table.
    fontName_.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    fonts_[fontEntryNumber_] = FontEntry{fontName_.trimmed(), fontEntryCodePage_};
    ++revision_;
    fontEntryOpen_ = false;
    fontName_.clear();
}

void DocumentTables::startColour() {
    red_ = green_ = blue_ = 0;
    colourGiven_ = false;
}

void DocumentTables::colourTableWord(Keyword keyword, int parameter) {
    if (keyword == Keyword::Red)
        red_ = std::clamp(parameter, 0, 255);
    if (keyword == Keyword::Green)
        green_ = std::clamp(parameter, 0, 255);
    if (keyword == Keyword::Blue)
        blue_ = std::clamp(parameter, 0, 255);
    // Tells black from automatic: \red0\green0\blue0 sets the flag and gives a valid black, a bare
    // ';' leaves it unset and gives an invalid colour.
    colourGiven_ = colourGiven_ || keyword == Keyword::Red || keyword == Keyword::Green ||
                   keyword == Keyword::Blue;
}

void DocumentTables::finishColour() {
    // Automatic entries take a place too, or later \cf numbers would shift: in ";\red255;" index 0
    // is automatic and index 1 is red.
    colours_.push_back(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
    ++revision_;
    startColour();
}

QColor DocumentTables::colour(int index) const {
    return index >= 0 && index < colours_.size() ? colours_[index] : QColor();
}

void DocumentTables::startList() {
    listId_ = 0;
    listLevels_.clear();
}

void DocumentTables::startListLevel() {
    listLevels_.push_back(QTextListFormat::ListDecimal);  // the default number format
}

void DocumentTables::listWord(Keyword keyword, int parameter) {
    if (keyword == Keyword::ListId)
        listId_ = parameter;
}

void DocumentTables::listLevelWord(Keyword keyword, int parameter) {
    // A number format before the first \listlevel has no level to go to, and last() needs a
    // non-empty list.
    if (keyword == Keyword::LevelNumberFormat && !listLevels_.isEmpty())
        listLevels_.last() = styleOfNumberFormat(parameter);
}

void DocumentTables::finishList() {
    listDefinitions_[listId_] = listLevels_;
}

void DocumentTables::startListOverride() {
    overrideListId_ = 0;
    overrideNumber_ = 0;
}

void DocumentTables::listOverrideWord(Keyword keyword, int parameter) {
    if (keyword == Keyword::ListId)
        overrideListId_ = parameter;
    if (keyword == Keyword::ListNumber)
        overrideNumber_ = parameter;
}

void DocumentTables::finishListOverride() {
    overrides_[overrideNumber_] = overrideListId_;
}

QTextListFormat::Style DocumentTables::listStyle(int listNumber, int level) const {
    const auto override = overrides_.find(listNumber);
    // Two steps: the \ls number gives a \listid, which gives the levels.
    const auto definition =
        listDefinitions_.find(override != overrides_.end() ? override->second : INT_MIN);
    if (definition == listDefinitions_.end() || definition->second.isEmpty())
        return QTextListFormat::ListDisc;
    // A level deeper than the list defines takes the last one defined: with 2 levels, level 5
    // reads index 1.
    return definition->second.value(std::min<qsizetype>(level, definition->second.size() - 1));
}

}  // namespace rtf_detail
