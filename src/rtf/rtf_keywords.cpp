// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_keywords.h"

#include <QTextListFormat>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/rtf_code_pages.h"

namespace rtf_detail {
namespace {

// The space-separated words of a literal, as views into it.
std::vector<std::string_view> wordsOf(std::string_view list) {
    // For "ul uld" the first turn finds the space at 2, stores "ul" and drops 3 characters; the
    // second finds no space, so the end becomes the size, 3, and "uld" is stored.
    std::vector<std::string_view> words;
    while (!list.empty()) {
        const size_t end = std::min(list.find(' '), list.size());
        // A leading or doubled space gives an empty word, which is passed over.
        if (end > 0)
            words.push_back(list.substr(0, end));
        // The last word has no space after it, so the count is held to the size: remove_prefix
        // beyond the end is undefined.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    // The views stay valid only as long as the text behind the argument, so pass literals when the
    // words become keys of the table.
    return words;
}

}  // namespace

// Names match exactly and by case. A new destination needs a Keyword inside the range that
// isDestination tests, or the parser treats it as a plain word.
KeywordEntry lookUp(QByteArrayView name) {
    using K = Keyword;
    // Initialisation of a local static is thread-safe and happens once; the map is const
    // afterwards.
    static const std::unordered_map<std::string_view, KeywordEntry> table = [] {
        // Table words become plain text: \cell reads as a tab and \row as a paragraph end, so a
        // row of two cells gives "a", tab, "b", tab and then a new paragraph.
        std::unordered_map<std::string_view, KeywordEntry> words = {
            {"fonttbl", {K::FontTable}},
            {"colortbl", {K::ColourTable}},
            {"listtable", {K::ListTable}},
            {"list", {K::List}},
            {"listlevel", {K::ListLevel}},
            {"listoverridetable", {K::ListOverrideTable}},
            {"listoverride", {K::ListOverride}},
            {"listtext", {K::ListMarker}},
            {"pntext", {K::ListMarker}},
            {"pn", {K::OldStyleList}},
            {"ansi", {K::CharacterSet, kDefaultCodePage}},
            {"mac", {K::CharacterSet, 10000}},
            {"pc", {K::CharacterSet, 437}},
            {"pca", {K::CharacterSet, 850}},
            {"ansicpg", {K::AnsiCodePage}},
            {"deff", {K::DefaultFont}},
            {"uc", {K::UnicodeSkip}},
            {"u", {K::Unicode}},
            {"bin", {K::Binary}},
            {"par", {K::Paragraph}},
            {"sect", {K::Paragraph}},
            {"row", {K::Paragraph}},
            {"nestrow", {K::Paragraph}},
            {"line", {K::Line}},
            {"tab", {K::Tab}},
            {"cell", {K::Tab}},
            {"nestcell", {K::Tab}},
            {"emdash", {K::Character, 0x2014}},
            {"endash", {K::Character, 0x2013}},
            {"bullet", {K::Character, 0x2022}},
            {"lquote", {K::Character, 0x2018}},
            {"rquote", {K::Character, 0x2019}},
            {"ldblquote", {K::Character, 0x201C}},
            {"rdblquote", {K::Character, 0x201D}},
            {"emspace", {K::Character, 0x2003}},
            {"enspace", {K::Character, 0x2002}},
            {"qmspace", {K::Character, 0x2005}},
            {"zwj", {K::Character, 0x200D}},
            {"zwnj", {K::Character, 0x200C}},
            {"plain", {K::Plain}},
            {"b", {K::Bold}},
            {"i", {K::Italic}},
            {"ulnone", {K::UnderlineNone}},
            {"strike", {K::StrikeOut}},
            {"striked", {K::StrikeOut}},
            {"v", {K::Hidden}},
            {"f", {K::Font}},
            {"fs", {K::FontSize}},
            {"cf", {K::Colour}},
            {"pard", {K::ParagraphDefaults}},
            {"ql", {K::Alignment, Qt::AlignLeft}},
            {"qc", {K::Alignment, Qt::AlignHCenter}},
            {"qr", {K::Alignment, Qt::AlignRight}},
            {"qj", {K::Alignment, Qt::AlignJustify}},
            {"qd", {K::Alignment, Qt::AlignJustify}},
            {"ls", {K::ListNumber}},
            {"ilvl", {K::ListLevelNumber}},
            {"fcharset", {K::FontCharset}},
            {"cpg", {K::FontCodePage}},
            {"red", {K::Red}},
            {"green", {K::Green}},
            {"blue", {K::Blue}},
            {"levelnfc", {K::LevelNumberFormat}},
            {"levelnfcn", {K::LevelNumberFormat}},
            {"listid", {K::ListId}},
            {"pnlvlblt", {K::OldStyleBullet}},
            {"pnlvlbody", {K::OldStyleNumbered}},
            {"pnlvl", {K::OldStyleLevel}},
            {"pndec", {K::OldStyleNumberStyle, QTextListFormat::ListDecimal}},
            {"pnucltr", {K::OldStyleNumberStyle, QTextListFormat::ListUpperAlpha}},
            {"pnlcltr", {K::OldStyleNumberStyle, QTextListFormat::ListLowerAlpha}},
            {"pnucrm", {K::OldStyleNumberStyle, QTextListFormat::ListUpperRoman}},
            {"pnlcrm", {K::OldStyleNumberStyle, QTextListFormat::ListLowerRoman}},
        };
        // Every kind of underline reads as underline.
        for (const std::string_view underline :
             wordsOf("ul uld uldash uldashd uldashdd uldb ulhwave ulldash ulth ulthd ulthdash "
                     "ulthdashd ulthdashdd ulthldash ululdbwave ulw ulwave"))
            words[underline] = {K::Underline};
        // Destinations whose text is not document text, written without \* by many writers.
        for (const std::string_view skipped : wordsOf(
                 "stylesheet info pict header headerl headerr headerf footer footerl footerr "
                 "footerf footnote annotation object objdata fldinst xe tc txe rxe template "
                 "revtbl filetbl nonshppict shpinst pntxta pntxtb leveltext levelnumbers listname "
                 "generator themedata colorschememapping datastore latentstyles xmlnstbl rsidtbl "
                 "userprops docvar bkmkstart bkmkend pgdsctbl ftnsep ftnsepc ftncn aftnsep "
                 "aftnsepc aftncn author title subject operator keywords comment doccomm company "
                 "creatim revtim printim buptim private mmathPr"))
            words[skipped] = {K::Skipped};
        // A destination missing from the table is Unknown: unless \* stands before it, its group
        // keeps the outer destination and its text lands in the document.
        return words;
    }();
    // The length is passed along because a QByteArrayView need not end in a zero byte.
    const auto found = table.find(std::string_view(name.data(), size_t(name.size())));
    return found == table.end() ? KeywordEntry{} : found->second;
}

}  // namespace rtf_detail
