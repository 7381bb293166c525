// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_parser.h"

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <vector>

#include "rtf/rtf_code_pages.h"
#include "rtf/rtf_document_builder.h"
#include "rtf/rtf_font_size.h"
#include "rtf/rtf_group_state.h"
#include "rtf/rtf_keywords.h"
#include "rtf/rtf_list_numbering.h"
#include "rtf/rtf_old_style_numbering.h"
#include "rtf/rtf_tables.h"
#include "rtf/rtf_text_decoder.h"
#include "rtf/rtf_tokenizer.h"

namespace rtf_detail {
namespace {

// Groups nested deeper than this share the innermost state instead of growing the stack.
constexpr qsizetype kMaxGroupDepth = 512;

// Characters that are no text, or that the document would take for a block or frame boundary.
bool isNoText(QChar c) {
    // Each QChar is one UTF-16 unit; surrogates match none of these values, so characters beyond
    // U+FFFF pass whole.
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F ||
           c == QChar::ObjectReplacementCharacter || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);  // the document's frame marks
}

QString clean(QString text) {
    // A paragraph separator inside a run would split the block behind the builder's back; as a
    // line separator it stays within the paragraph.
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    if (std::any_of(text.cbegin(), text.cend(), isNoText))
        text.removeIf(isNoText);
    return text;
}

// The top state decides what a token means: the same byte is document text in Body, part of a name
// in FontTable and nothing in ListTable.
class RtfParser {
public:
    RtfParser(QByteArrayView rtf, QTextDocument& document) : tokens_(rtf), builder_(document) {
        // closeGroup() never pops this entry, so group() has a state to return before the first
        // brace and after the last.
        groups_.push_back(GroupState{});  // the state outside every group
    }

    void read() {
        for (Token token = tokens_.next(); token.kind != Token::Kind::End; token = tokens_.next()) {
            // Fallback comes first, before a token can touch any state. A text token that is only
            // partly fallback comes back shortened and is read on below.
            if (fallbackToSkip_ > 0 && skipFallback(token))
                continue;
            if (ignorableNext_ && token.kind != Token::Kind::ControlWord) {
                // \* must be followed by a destination word; anything else is skipped.
                ignorableNext_ = false;
                // A closing brace leaves the destination alone, so closeGroup() still sees which
                // table or list the group belonged to.
                if (token.kind != Token::Kind::GroupEnd)
                    group().destination = Destination::Skip;
            }
            // Text and hex bytes do not flush, because one character may be split between them: in
            // code page 932, \'83A is the two bytes 0x83 0x41 of a single katakana letter.
            if (token.kind == Token::Kind::Text) {
                text(token.text);
            } else if (token.kind == Token::Kind::HexByte) {
                textByte(token.byte);
            } else {
                // The gathered bytes belong to the state in force so far, so they are delivered
                // before a brace or control word changes it.
                flushBytes();
                if (token.kind == Token::Kind::GroupStart) {
                    openGroup();
                } else if (token.kind == Token::Kind::GroupEnd) {
                    // The closing brace of the outermost group ends the reading only when nothing
                    // but white space follows; otherwise reading goes on in the outside state.
                    if (closeGroup() && groups_.size() == 1 && tokens_.onlyWhiteSpaceLeft())
                        break;
                } else if (token.kind == Token::Kind::ControlWord) {
                    controlWord(token);
                } else {
                    controlSymbol(token.symbol);
                }
            }
        }
        // Input that stops without its closing brace can leave bytes in the decoder; they must be
        // delivered before finish() is called.
        flushBytes();
        builder_.finish(blockFormat(), characterFormat(group().characters), listPlacement());
    }

private:
    // The reference dies when groups_ grows or shrinks, so do not hold it across openGroup() or
    // closeGroup().
    GroupState& group() { return groups_.back(); }

    // \uN is followed by \ucN bytes of fallback for readers without Unicode: pass over them.
    // Returns true when the whole token was fallback.
    bool skipFallback(Token& token) {
        switch (token.kind) {
            case Token::Kind::GroupStart:
            case Token::Kind::GroupEnd:
                fallbackToSkip_ = 0;  // a fallback never crosses a group boundary
                return false;
            case Token::Kind::Text: {
                // With 3 to skip and the text "ab", both letters go and 1 is left for the next
                // token; with 1 to skip and "?x", the "x" remains to be read.
                const qsizetype skipped = std::min<qsizetype>(fallbackToSkip_, token.text.size());
                fallbackToSkip_ -= int(skipped);
                token.text = token.text.sliced(skipped);
                return token.text.isEmpty();
            }
            case Token::Kind::ControlWord:
                // \binN counts as one unit of fallback, but its raw bytes must be passed over as
                // well, or they would be read as tokens.
                if (lookUp(token.text).keyword == Keyword::Binary && token.hasParameter)
                    tokens_.skipBytes(token.parameter);
                --fallbackToSkip_;
                return true;
            // A hex byte or a control symbol counts as one.
            default:
                --fallbackToSkip_;
                return true;
        }
    }

    void openGroup() {
        // The outside state counts too, so 511 nested groups get a state of their own and the next
        // brace only raises the counter.
        if (groups_.size() >= kMaxGroupDepth) {
            ++groupsBeyondLimit_;
            return;
        }
        // This copy is the whole of inheritance: changes in the group touch only the copy, and
        // popping it brings the outer state back.
        groups_.push_back(groups_.back());
    }

    // Returns true when a group was closed; a stray closing brace at the outside is ignored.
    bool closeGroup() {
        // Groups without their own state are the innermost, so their closing braces come first and
        // only lower the counter.
        if (groupsBeyondLimit_ > 0) {
            --groupsBeyondLimit_;
            return false;
        }
        if (groups_.size() <= 1)
            return false;
        // A copy, because pop_back() destroys the entry while its destination is still needed.
        const GroupState closing = groups_.back();
        groups_.pop_back();
        const Destination outer = group().destination;
        switch (closing.destination) {
            // Groups inside the font table inherit its destination, so the brace of {\f0 Arial;}
            // finishes an entry as well as the brace of the table.
            case Destination::FontTable:
                tables_.finishFontEntry();
                break;
            case Destination::List:
                // A group nested in the list inherits List; only the brace that leaves the list
                // may finish it.
                if (outer != Destination::List)
                    tables_.finishList();
                break;
            case Destination::ListOverride:
                if (outer != Destination::ListOverride)
                    tables_.finishListOverride();
                break;
            case Destination::OldStyleList:
                // The result goes to the group around {\pn ...}, where it stays for the following
                // paragraphs until \pard or that group's end. Nested groups have OldStyleList
                // outside them and do nothing here.
                if (outer == Destination::Body) {
                    group().paragraph.oldStyleList = numbering_.style();
                    group().paragraph.oldStyleLevel = numbering_.level();
                }
                break;
            default:
                break;
        }
        return true;
    }

    // Changes the current group, so the destination lasts until its closing brace. List words need
    // the right parent: \listlevel directly in the body, for example, turns its group to Skip.
    void enterDestination(Keyword keyword) {
        GroupState& g = group();
        const Destination current = g.destination;
        switch (keyword) {
            case Keyword::FontTable:
                g.destination = Destination::FontTable;
                break;
            case Keyword::ColourTable:
                g.destination = Destination::ColourTable;
                tables_.startColour();
                break;
            case Keyword::ListTable:
                g.destination = Destination::ListTable;
                break;
            case Keyword::ListOverrideTable:
                g.destination = Destination::ListOverrideTable;
                break;
            case Keyword::List:
                g.destination =
                    current == Destination::ListTable ? Destination::List : Destination::Skip;
                tables_.startList();
                break;
            case Keyword::ListLevel:
                g.destination =
                    current == Destination::List ? Destination::ListLevel : Destination::Skip;
                tables_.startListLevel();
                break;
            case Keyword::ListOverride:
                g.destination = current == Destination::ListOverrideTable
                                    ? Destination::ListOverride
                                    : Destination::Skip;
                tables_.startListOverride();
                break;
            case Keyword::ListMarker:
                g.destination =
                    current == Destination::Body ? Destination::ListMarker : Destination::Skip;
                // The flag outlives the marker group, since the paragraph it belongs to ends
                // later; endParagraph() clears it.
                paragraphHasMarker_ = paragraphHasMarker_ || current == Destination::Body;
                break;
            case Keyword::OldStyleList:
                g.destination =
                    current == Destination::Body ? Destination::OldStyleList : Destination::Skip;
                numbering_.start();
                break;
            // Of the destinations, only Keyword::Skipped gets here.
            default:
                g.destination = Destination::Skip;
                break;
        }
    }

    void controlWord(const Token& token) {
        const KeywordEntry entry = lookUp(token.text);
        const int parameter = token.parameter;
        // {\*\listtable is a known destination and goes on below; after \* an unknown or ordinary
        // word makes the whole group skipped.
        if (ignorableNext_) {
            ignorableNext_ = false;
            if (!isDestination(entry.keyword)) {
                group().destination = Destination::Skip;
                return;
            }
        }
        // Must stand before the Skip test: skipped pictures and objects can hold raw data too, and
        // a brace among those bytes would upset the group count.
        if (entry.keyword == Keyword::Binary) {
            tokens_.skipBytes(token.hasParameter ? parameter : 0);
            return;
        }
        GroupState& g = group();
        // Inside a skipped group even destination words are ignored, so nothing in it can turn
        // reading on again before its closing brace.
        if (g.destination == Destination::Skip)
            return;
        if (isDestination(entry.keyword)) {
            enterDestination(entry.keyword);
            return;
        }
        // Words that count wherever text is read.
        switch (entry.keyword) {
            // The count is part of the group state, so a closing brace restores the outer one; a
            // negative count becomes 0.
            case Keyword::UnicodeSkip:
                g.unicodeSkip = std::max(parameter, 0);
                return;
            case Keyword::Unicode:
                if (token.hasParameter)
                    unicode(parameter);
                return;
            default:
                break;
        }
        // ListTable, ListOverrideTable and ListMarker have no words of their own and fall to the
        // default, so formatting in a marker is ignored.
        switch (g.destination) {
            case Destination::Body:
                bodyWord(entry, token.hasParameter, parameter);
                break;
            case Destination::FontTable:
                tables_.fontTableWord(entry.keyword, parameter);
                break;
            case Destination::ColourTable:
                tables_.colourTableWord(entry.keyword, parameter);
                break;
            case Destination::List:
                tables_.listWord(entry.keyword, parameter);
                break;
            case Destination::ListLevel:
                tables_.listLevelWord(entry.keyword, parameter);
                break;
            case Destination::ListOverride:
                tables_.listOverrideWord(entry.keyword, parameter);
                break;
            case Destination::OldStyleList:
                numbering_.word(entry, token.hasParameter, parameter);
                break;
            default:
                break;
        }
    }

    void bodyWord(const KeywordEntry& entry, bool hasParameter, int parameter) {
        GroupState& g = group();
        CharacterState& c = g.characters;
        ParagraphState& p = g.paragraph;
        const bool on = !hasParameter || parameter != 0;  // \b turns on, \b0 off
        switch (entry.keyword) {
            case Keyword::CharacterSet:
                // This is only the code page for text whose font names none; see codePageOfText().
                codePage_ = entry.value;
                break;
            case Keyword::AnsiCodePage:
                if (parameter > 0)
                    codePage_ = parameter;
                break;
            case Keyword::DefaultFont:
                tables_.setDefaultFont(parameter);
                break;
            case Keyword::Paragraph:
                endParagraph();
                break;
            case Keyword::Line:
                deliver(QString(QChar::LineSeparator));
                break;
            case Keyword::Tab:
                deliver(QStringLiteral("\t"));
                break;
            case Keyword::Character:
                deliver(QString(QChar(char16_t(entry.value))));
                break;
            case Keyword::Plain:
                // Hidden text ends here too, and the font and size go back to the default font and
                // 12 pt.
                c = CharacterState{};
                break;
            case Keyword::Bold:
                c.bold = on;
                break;
            case Keyword::Italic:
                c.italic = on;
                break;
            case Keyword::Underline:
                c.underline = on;
                break;
            case Keyword::UnderlineNone:
                c.underline = false;
                break;
            case Keyword::StrikeOut:
                c.strikeOut = on;
                break;
            case Keyword::Hidden:
                c.hidden = on;
                break;
            case Keyword::Font:
                if (hasParameter)
                    c.font = parameter;
                break;
            case Keyword::FontSize:
                // Sizes are held to 1 pt and up: \fs1 becomes 2 half points and \fs5000 becomes
                // 3276, while \fs0 changes nothing.
                if (parameter > 0)
                    c.halfPoints = std::clamp(parameter, 2, kMaxHalfPoints);
                break;
            case Keyword::Colour:
                c.colour = parameter;
                break;
            case Keyword::ParagraphDefaults:
                // Alignment and list membership go, but paragraphHasMarker_ stays, so a marker
                // group read before \pard still counts for its paragraph.
                p = ParagraphState{};
                break;
            case Keyword::Alignment:
                p.alignment = Qt::Alignment(entry.value);
                break;
            case Keyword::ListNumber:
                // \ls0 takes the paragraph out of its list, as 0 means none in listPlacement().
                p.listNumber = std::max(parameter, 0);
                break;
            case Keyword::ListLevelNumber:
                // \ilvl12 becomes 8, the deepest level.
                p.listLevel = std::clamp(parameter, 0, kListLevelCount - 1);
                break;
            default:
                break;
        }
    }

    void controlSymbol(char symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}':
                // Escaped characters take the path of plain text bytes, so they work in font names
                // as well as in the body.
                textByte(uchar(symbol));
                break;
            case '~':
                deliver(QString(QChar(0x00A0)));  // no-break space
                break;
            case '-':
                deliver(QString(QChar(0x00AD)));  // soft hyphen
                break;
            case '_':
                deliver(QString(QChar(0x2011)));  // non-breaking hyphen
                break;
            case '*':
                // Only noted here; the next token decides whether the group is read or skipped.
                ignorableNext_ = true;
                break;
            default:
                break;
        }
    }

    // ---- Text ----

    void text(QByteArrayView run) {
        for (const char c : run)
            textByte(uchar(c));
    }

    void textByte(uchar byte) {
        const Destination destination = group().destination;
        const bool endsEntry = byte == ';';
        if (destination == Destination::FontTable && endsEntry) {
            // The end of the name may still be in the decoder; flushed after finishFontEntry(), it
            // would be added too late for this entry.
            flushBytes();
            tables_.finishFontEntry();
        } else if (destination == Destination::ColourTable && endsEntry) {
            tables_.finishColour();
        } else if (destination == Destination::Body || destination == Destination::FontTable) {
            // A raw 0x0A is dropped like the rest; paragraphs end at words such as \par.
            if (byte < 0x20 && byte != '\t')
                return;  // raw control bytes are no text
            decoder_.addByte(byte, codePageOfText());
        }
    }

    int codePageOfText() const {
        // While the font table is read, the entry being gathered decides, not the font of the
        // text, since a name is written in its own font's code page.
        if (groups_.back().destination == Destination::FontTable)
            return tables_.fontEntryCodePage() > 0 ? tables_.fontEntryCodePage() : codePage_;
        // A font number without an entry gives null, and the document's code page applies.
        const FontEntry* font = tables_.font(groups_.back().characters.font);
        return font && font->codePage > 0 ? font->codePage : codePage_;
    }

    // Decodes the bytes gathered since the last formatting change in their code page.
    void flushBytes() { deliver(decoder_.takeBytes()); }

    void unicode(int parameter) {
        flushBytes();
        fallbackToSkip_ = group().unicodeSkip;
        deliver(decoder_.unicode(parameter));
    }

    // All decoded text leaves through here. Font names go to the tables; body text goes to the
    // builder unless it is hidden, and text of other destinations is dropped.
    void deliver(const QString& text) {
        GroupState& g = group();
        if (g.destination == Destination::FontTable) {
            tables_.appendFontName(text);
        } else if (g.destination == Destination::Body && !g.characters.hidden) {
            builder_.appendText(clean(text), characterFormat(g.characters));
        }
    }

    // ---- Formats ----

    // The format of the last state asked for is kept: text and paragraph marks mostly repeat
    // it, and building a format anew for every run and mark costs more than the run itself.
    const QTextCharFormat& characterFormat(const CharacterState& c) {
        // The same state can give another format once the tables change, hence the revision. The
        // flag is needed because formatState_ starts out equal to a default state while format_ is
        // still empty.
        if (formatCached_ && c == formatState_ && tables_.revision() == formatTablesRevision_)
            return format_;
        QTextCharFormat format;
        // A font that is missing or has no name leaves the family unset.
        if (const FontEntry* font = tables_.font(c.font); font && !font->name.isEmpty())
            format.setFontFamilies({font->name});
        // Odd values keep their half point: 25 gives 12.5 pt.
        format.setFontPointSize(c.halfPoints / 2.0);
        format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(c.italic);
        format.setFontUnderline(c.underline);
        format.setFontStrikeOut(c.strikeOut);
        if (const QColor colour = tables_.colour(c.colour); colour.isValid())
            format.setForeground(colour);
        // Callers get a reference to this member, so a later call for another state changes what
        // they see; use the result before asking again.
        format_ = format;
        formatState_ = c;
        formatTablesRevision_ = tables_.revision();
        formatCached_ = true;
        return format_;
    }

    const QTextBlockFormat& blockFormat() {
        const Qt::Alignment alignment = groups_.back().paragraph.alignment;
        // An empty QTextBlockFormat already reports left alignment, so without the flag a first
        // left-aligned paragraph would get a format that does not set it.
        if (!blockFormatCached_ || alignment != blockFormat_.alignment()) {
            QTextBlockFormat format;
            format.setAlignment(alignment);
            blockFormat_ = format;
            blockFormatCached_ = true;
        }
        return blockFormat_;
    }

    ListPlacement listPlacement() const {
        const ParagraphState& p = groups_.back().paragraph;
        ListPlacement list;
        // A list number from the list tables wins over old-style numbering, and both win over a
        // bare marker, which only shows that the paragraph is a list item and so gives a disc.
        if (p.listNumber > 0) {
            list.number = p.listNumber;
            list.level = p.listLevel;
            list.style = tables_.listStyle(p.listNumber, p.listLevel);
        } else if (p.oldStyleList != QTextListFormat::ListStyleUndefined) {
            list.style = p.oldStyleList;
            list.level = p.oldStyleLevel;
        } else if (paragraphHasMarker_) {
            list.style = QTextListFormat::ListDisc;
        }
        return list;
    }

    void endParagraph() {
        builder_.endParagraph(blockFormat(), characterFormat(group().characters), listPlacement());
        // Cleared only after listPlacement() has used it, or the paragraph would lose its list.
        paragraphHasMarker_ = false;
    }

    Tokenizer tokens_;
    DocumentBuilder builder_;
    DocumentTables tables_;
    TextDecoder decoder_;
    OldStyleNumbering numbering_;
    std::vector<GroupState> groups_;
    // Open groups that got no entry in groups_.
    qsizetype groupsBeyondLimit_ = 0;
    bool ignorableNext_ = false;  // \* was read
    int fallbackToSkip_ = 0;
    int codePage_ = kDefaultCodePage;
    bool paragraphHasMarker_ = false;  // {\listtext} or {\pntext} since the last paragraph
    QTextCharFormat format_;           // of formatState_ with the tables at their revision
    CharacterState formatState_;
    int formatTablesRevision_ = 0;
    bool formatCached_ = false;
    QTextBlockFormat blockFormat_;
    bool blockFormatCached_ = false;
};

}  // namespace

void parseRtf(QByteArrayView rtf, QTextDocument& document) {
    RtfParser(rtf, document).read();
}

}  // namespace rtf_detail
