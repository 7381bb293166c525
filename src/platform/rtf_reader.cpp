/*
 * Turns RTF bytes into the paragraphs, character formats and lists of a QTextDocument. A tokenizer
 * cuts the bytes into braces, control words, escapes and text runs; the reader keeps a stack of
 * group states, so formatting set inside braces ends with them, and handles a token by the
 * destination of the innermost group. Body text gathers as raw bytes, is decoded in its font's
 * code page before the next brace, control word or symbol acts, and goes to the builder, which
 * gives a block its format at the paragraph mark. Font, colour and list tables are consulted at
 * that moment, so they must precede the text using them.
 */
#include "platform/rtf_reader.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace rtf_reader {
namespace {

constexpr int kDefaultHalfPoints = 24;  // 12 pt, the size of text that names none
constexpr int kMaxHalfPoints = 3276;    // the largest size word processors accept (1638 pt)
// Levels count from 0, so this allows nine of them; both \ilvl and the old-style level are clamped
// to it.
constexpr int kMaxListLevel = 8;
// Stands for \ansi, and for a document that names no character set or code page at all.
constexpr int kDefaultCodePage = 1252;
// Groups nested deeper than this share the innermost state instead of growing the stack.
constexpr qsizetype kMaxGroupDepth = 512;

// ---- Tokens --------------------------------------------------------------------------------

struct Token {
    // End is also the default kind, so an empty Token tells the reader to stop.
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };
    Kind kind = Kind::End;
    // Points into the tokenizer's input or at a string literal; nothing is copied, so the input
    // bytes must outlive the token.
    QByteArrayView text;  // the control word's name, or a run of plain text
    bool hasParameter = false;
    // Stays 0 when the word has no number. Where that differs from an explicit 0, as with \b and
    // \b0, hasParameter has to be checked too.
    int parameter = 0;
    char symbol = 0;  // of a control symbol such as \~ or \*
    uchar byte = 0;   // of \'hh

    static Token of(Kind kind) {
        Token token;
        token.kind = kind;
        return token;
    }
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The -1 for any other character doubles as the end test when the two digits of \'hh are read.
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks once over a view of the input and hands out one token per call of next(). The position
// moves forward only and stays within the input, so a truncated file simply ends in an End token.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data) : data_(data) {
        // Looks back from the end for the last byte that is not blank; NUL padding counts as
        // blank. For "{a}" followed by CR LF this is index 2, the brace, and once the brace is
        // read the position is 3, so onlyWhiteSpaceLeft() turns true. Input of blanks alone leaves
        // -1.
        lastSignificant_ = data_.size() - 1;
        while (lastSignificant_ >= 0 && isInsignificant(data_[lastSignificant_]))
            --lastSignificant_;
    }

    Token next() {
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == '\r' || c == '\n') {
                ++pos_;  // line breaks in RTF source carry no meaning
                continue;
            }
            if (c == '{' || c == '}') {
                ++pos_;
                return Token::of(c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd);
            }
            if (c == '\\')
                return control();
            // A run also stops at a line break, so a word wrapped in the source arrives as two
            // Text tokens. The reader gathers their bytes side by side, which joins the word again
            // without a blank.
            const qsizetype start = pos_;
            while (pos_ < data_.size() && !isSpecial(data_[pos_]))
                ++pos_;
            Token token = Token::of(Token::Kind::Text);
            token.text = data_.sliced(start, pos_ - start);
            return token;
        }
        return {};
    }

    // Passes over the raw data of \binN.
    void skipBytes(int count) { pos_ += std::min<qsizetype>(std::max(count, 0), remaining()); }

    // True when only white space is left, so a closing brace there really ended the document.
    bool onlyWhiteSpaceLeft() const { return pos_ > lastSignificant_; }

private:
    static bool isSpecial(char c) {
        return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
    }
    static bool isInsignificant(char c) {
        return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0';
    }
    qsizetype remaining() const { return data_.size() - pos_; }

    Token control() {
        ++pos_;  // the backslash
        // A lone backslash as the last byte has nothing to escape and ends the input.
        if (pos_ >= data_.size())
            return {};
        const char c = data_[pos_];
        if (isLetter(c))
            return controlWord();
        // \'e9 gives 14 * 16 + 9 = 233. In \'4g the loop stops after the 4, and the g is left to
        // be read as ordinary text. The symbol of the token returned for such a broken escape is
        // 0, which controlSymbol() ignores.
        if (c == '\'') {
            ++pos_;
            int value = 0;
            int digits = 0;
            for (; digits < 2 && pos_ < data_.size() && hexValue(data_[pos_]) >= 0; ++digits)
                value = value * 16 + hexValue(data_[pos_++]);
            // Half a byte is no character: a broken escape is dropped with its digit.
            if (digits < 2)
                return Token::of(Token::Kind::ControlSymbol);
            Token token = Token::of(Token::Kind::HexByte);
            token.byte = uchar(value);
            return token;
        }
        ++pos_;
        // Of a CR LF pair only the CR is taken here; next() drops the LF as a plain line break, so
        // the pair makes one paragraph mark and not two.
        if (c == '\r' || c == '\n') {  // a backslash before a line break is a paragraph mark
            Token token = Token::of(Token::Kind::ControlWord);
            token.text = "par";
            return token;
        }
        Token token = Token::of(Token::Kind::ControlSymbol);
        token.symbol = c;
        return token;
    }

    Token controlWord() {
        Token token = Token::of(Token::Kind::ControlWord);
        const qsizetype start = pos_;
        while (pos_ < data_.size() && isLetter(data_[pos_]))
            ++pos_;
        token.text = data_.sliced(start, pos_ - start);
        // A hyphen belongs to the number only if a digit follows it. In "\b-x" the word is \b
        // without a parameter and the hyphen stays in the text.
        const bool negative =
            pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ < data_.size() && isDigit(data_[pos_])) {
            // Saturate instead of overflowing; every digit is still consumed.
            qint64 value = 0;
            // The cap is one above INT_MAX so that the most negative int can still be reached.
            // 99999999999 stops at 2147483648 and is clamped to 2147483647, or to -2147483648
            // after a minus sign. Capping at each digit keeps the product far inside 64 bits
            // however long the number is.
            for (; pos_ < data_.size() && isDigit(data_[pos_]); ++pos_)
                value = std::min<qint64>(value * 10 + (data_[pos_] - '0'), qint64(INT_MAX) + 1);
            if (negative)
                value = -value;
            token.hasParameter = true;
            token.parameter = int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
        }
        // Just one space is taken; a second one is text, so "\b  x" yields " x".
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;  // the delimiter belongs to the word
        return token;
    }

    QByteArrayView data_;
    qsizetype pos_ = 0;
    qsizetype lastSignificant_ = -1;
};

// ---- Control words -------------------------------------------------------------------------

enum class Keyword {
    // The answer of lookUp() for a word missing from its table. Such a word has no effect, except
    // after \*, where it makes the group skipped.
    Unknown,
    // destinations
    FontTable,
    ColourTable,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    ListMarker,
    OldStyleList,
    // Ends the range that isDestination() tests, which starts at FontTable. A new destination has
    // to be inserted between the two and any other keyword outside them, or controlWord() will
    // route it wrongly.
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
    // Table cells end in this keyword too, and table rows in Paragraph, so a row with the cells a
    // and b is read as a line of a, tab, b, tab.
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

// The value lets several words share one keyword: \pc and \pca are both CharacterSet, with the
// values 437 and 850. It stays 0 where the keyword alone says enough.
struct KeywordEntry {
    Keyword keyword = Keyword::Unknown;
    int value = 0;
};

bool isDestination(Keyword keyword) {
    return keyword >= Keyword::FontTable && keyword <= Keyword::Skipped;
}

// The space-separated words of a literal, as views into it.
std::vector<std::string_view> wordsOf(std::string_view list) {
    std::vector<std::string_view> words;
    while (!list.empty()) {
        // Without another space find() returns npos, which min() turns into the length, so the
        // last word is taken whole. Two spaces in a row give an end of 0, and the empty word
        // between them is not stored.
        const size_t end = std::min(list.find(' '), list.size());
        if (end > 0)
            words.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return words;
}

KeywordEntry lookUp(QByteArrayView name) {
    using K = Keyword;
    // Built on the first call and kept for the life of the program. The keys are views, which is
    // allowed because they all point into string literals.
    static const std::unordered_map<std::string_view, KeywordEntry> table = [] {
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
        return words;
    }();
    // The name is a slice of the input without a terminating zero, so its length has to be passed
    // along. Case matters in the comparison.
    const auto found = table.find(std::string_view(name.data(), size_t(name.size())));
    return found == table.end() ? KeywordEntry{} : found->second;
}

// ---- Code pages ----------------------------------------------------------------------------

// The code page of a font's \fcharset; 0 means the document's own.
int codePageOfCharset(int charset) {
    static constexpr std::pair<int, int> kCodePages[] = {
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250}, {254, 437}};
    // \fcharset204 gives 1251, for instance, while \fcharset0 is not listed and so gives 0, which
    // makes the text fall back on the document's code page.
    for (const auto& [set, codePage] : kCodePages) {
        if (set == charset)
            return codePage;
    }
    return 0;
}

// Keeps one decoder per code page, since a document tends to switch between a few fonts many times
// and finding a decoder by name is the costly part.
class CodePageDecoders {
public:
    QString decode(int codePage, QByteArrayView bytes) {
        auto found = decoders_.find(codePage);
        if (found == decoders_.end())
            found = decoders_.emplace(codePage, make(codePage)).first;
        QStringDecoder& decoder = found->second;
        // Reached when even the fallback of make() is unknown to Qt. Latin-1 maps each byte to one
        // character, so the text keeps its length and its ASCII part.
        if (!decoder.isValid())
            return QString::fromLatin1(bytes);
        // The decoder is reused, and half a multi-byte character at the end of an earlier run
        // would otherwise combine with the first byte of this one.
        decoder.resetState();
        return decoder.decode(bytes);
    }

private:
    static QStringDecoder make(int codePage) {
        if (codePage == 65001)
            return QStringDecoder(QStringConverter::Utf8);
        if (codePage == 10000)
            return QStringDecoder("macintosh");
        // Encodings are registered under differing names, so code page 1251 is tried as
        // windows-1251, then cp1251, then IBM1251. Qt returns an invalid decoder for a name it
        // does not know, and the first valid one wins.
        for (const char* prefix : {"windows-", "cp", "IBM"}) {
            QStringDecoder decoder((prefix + QByteArray::number(codePage)).constData());
            if (decoder.isValid())
                return decoder;
        }
        // An unknown code page is read as Western text, so that its ASCII characters at least come
        // out right.
        return QStringDecoder("windows-1252");
    }

    std::unordered_map<int, QStringDecoder> decoders_;
};

// ---- Reader state --------------------------------------------------------------------------

enum class Destination {
    Body,
    // Nested groups inherit this, and controlWord() returns before it looks at destination words,
    // so nothing inside a skipped group can turn reading on again. It ends when the group closes.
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

// The defaults are also what \plain restores by assigning a fresh object, so a new member needs
// the initial value that \plain should give it.
struct CharacterState {
    int font = -1;    // -1: the document's default font
    int colour = -1;  // -1: automatic
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
};

// Reset as a whole by \pard. It lasts across paragraph marks until then, which is how one \qc
// centres several paragraphs in a row.
struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int listNumber = 0;  // \ls; 0: none
    int listLevel = 0;
    QTextListFormat::Style oldStyleList = QTextListFormat::ListStyleUndefined;
    int oldStyleLevel = 0;
};

// Everything that a closing brace restores. openGroup() copies the innermost state and
// closeGroup() drops the copy; what must survive the brace, such as the tables and the document's
// code page, is held by RtfReader instead.
struct GroupState {
    Destination destination = Destination::Body;
    CharacterState characters;
    ParagraphState paragraph;
    int unicodeSkip = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's
};

// Where a paragraph belongs among the lists: worked out by listPlacement() at the paragraph mark
// and used by the builder to find or create the list. An undefined style means that the paragraph
// is in no list.
struct ListPlacement {
    QTextListFormat::Style style = QTextListFormat::ListStyleUndefined;
    int level = 0;
    int number = 0;  // \ls, or 0 for a list known only from its paragraphs
};

QTextListFormat::Style styleOfNumberFormat(int code) {
    switch (code) {
        case 1:
            return QTextListFormat::ListUpperRoman;
        case 2:
            return QTextListFormat::ListLowerRoman;
        case 3:
            return QTextListFormat::ListUpperAlpha;
        case 4:
            return QTextListFormat::ListLowerAlpha;
        case 23:   // bullet
        case 255:  // no number
            return QTextListFormat::ListDisc;
        // Includes 0, plain decimal, and the number formats for which there is no closer Qt style;
        // their items still get numbers.
        default:
            return QTextListFormat::ListDecimal;
    }
}

// ---- Document building ---------------------------------------------------------------------

// Fills the document paragraph by paragraph. A paragraph's format is known only at its end,
// so it is applied to the block when the paragraph mark arrives.
class DocumentBuilder {
public:
    // One edit block spans the whole build, so the document handles the many insertions as a
    // single change. The destructor closes it, also when an exception ends the reading early.
    explicit DocumentBuilder(QTextDocument& document) : cursor_(&document) {
        cursor_.beginEditBlock();
    }
    ~DocumentBuilder() { cursor_.endEditBlock(); }

    void appendText(const QString& text, const QTextCharFormat& format) {
        if (text.isEmpty())
            return;
        startBlockIfDue();
        cursor_.insertText(text, format);
    }

    void endParagraph(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                      const ListPlacement& list) {
        startBlockIfDue();
        applyParagraph(format, markFormat, list);
        blockDue_ = true;
    }

    // A last paragraph without a paragraph mark still gets its format.
    void finish(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                const ListPlacement& list) {
        // After a paragraph mark the last block is closed and has its format. Text ending in a
        // mark therefore gets no extra empty paragraph, and the closed one is left as it is.
        if (!blockDue_)
            applyParagraph(format, markFormat, list);
    }

private:
    // The new block is put off until something needs it: more text, or a further paragraph mark,
    // which makes an empty paragraph. The two default formats keep the block from taking over the
    // previous paragraph's alignment and list.
    void startBlockIfDue() {
        if (!blockDue_)
            return;
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        blockDue_ = false;
    }

    void applyParagraph(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                        const ListPlacement& list) {
        // This replaces the block format as a whole, list membership included, so it has to come
        // before the block is added to a list below.
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(markFormat);
        if (list.style == QTextListFormat::ListStyleUndefined) {
            paragraphLists_.clear();  // a plain paragraph ends lists known only by paragraph
            return;
        }
        // Numbered lists (\ls) continue across interruptions, as in word processors.
        auto& lists = list.number > 0 ? numberedLists_ : paragraphLists_;
        // Level and style are part of the key because a QTextList has one indent and one style.
        // Going from \ls1 level 0 to level 1 and back finds the first list again under its old
        // key, so its numbering goes on where it stopped.
        const auto key = std::make_tuple(list.number, list.level, int(list.style));
        if (const auto found = lists.find(key); found != lists.end()) {
            found->second->add(cursor_.block());
            return;
        }
        QTextListFormat listFormat;
        listFormat.setStyle(list.style);
        // Level 0 is indented by one step, so that its markers have room to the left of the text.
        listFormat.setIndent(list.level + 1);
        // createList() also makes the current block the first item, so no add() is needed here.
        // The document owns the list; the map merely remembers the pointer.
        lists[key] = cursor_.createList(listFormat);
    }

    using ListKey = std::tuple<int, int, int>;
    QTextCursor cursor_;
    bool blockDue_ = false;  // the last paragraph is closed; the next text opens a block
    std::map<ListKey, QTextList*> numberedLists_;
    std::map<ListKey, QTextList*> paragraphLists_;
};

// ---- The reader ----------------------------------------------------------------------------

class RtfReader {
public:
    RtfReader(QByteArrayView rtf, QTextDocument& document) : tokens_(rtf), builder_(document) {
        // closeGroup() does not remove this entry, so groups_ is never empty and group() can be
        // called at any time, even after surplus closing braces.
        groups_.push_back(GroupState{});  // the state outside every group
    }

    void read() {
        for (Token token = tokens_.next(); token.kind != Token::Kind::End; token = tokens_.next()) {
            // Fallback is taken out first, because a skipped token must not change formatting or
            // flush text. A Text token may be only partly fallback; skipFallback() then shortens
            // it and the rest is handled below.
            if (fallbackToSkip_ > 0 && skipFallback(token))
                continue;
            if (ignorableNext_ && token.kind != Token::Kind::ControlWord) {
                // \* must be followed by a destination word; anything else is skipped.
                ignorableNext_ = false;
                // The mark is set before the token itself is handled, so an opening brace right
                // after \* copies the skipped state into its group. A closing brace ends the group
                // anyway.
                if (token.kind != Token::Kind::GroupEnd)
                    group().destination = Destination::Skip;
            }
            if (token.kind == Token::Kind::Text) {
                text(token.text);
            } else if (token.kind == Token::Kind::HexByte) {
                textByte(token.byte);
            } else {
                // Bytes gathered so far belong to the formatting in force before this token, so
                // they are delivered before it can change anything. Text and \'hh do not flush,
                // which lets a character of two bytes written as two escapes, such as \'82\'a0 in
                // code page 932, be decoded as one.
                flushBytes();
                if (token.kind == Token::Kind::GroupStart) {
                    openGroup();
                } else if (token.kind == Token::Kind::GroupEnd) {
                    // Stopping here keeps blanks after the final brace out of the text. If more
                    // than white space follows, the brace was a surplus one in the middle of the
                    // document, and reading goes on with the outermost state.
                    if (closeGroup() && groups_.size() == 1 && tokens_.onlyWhiteSpaceLeft())
                        break;
                } else if (token.kind == Token::Kind::ControlWord) {
                    controlWord(token);
                } else {
                    controlSymbol(token.symbol);
                }
            }
        }
        flushBytes();
        builder_.finish(blockFormat(), characterFormat(group().characters), listPlacement());
    }

private:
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
                // With three units to skip, the run "EUR5" loses EUR and the 5 is kept. A run
                // shorter than the count is dropped whole and the remainder is taken from the next
                // token.
                const qsizetype skipped = std::min<qsizetype>(fallbackToSkip_, token.text.size());
                fallbackToSkip_ -= int(skipped);
                token.text = token.text.sliced(skipped);
                return token.text.isEmpty();
            }
            case Token::Kind::ControlWord:
                // The \bin word counts as one unit together with its data. The data has to be
                // passed over here, or its raw bytes would be read as braces and control words.
                if (lookUp(token.text).keyword == Keyword::Binary && token.hasParameter)
                    tokens_.skipBytes(token.parameter);
                --fallbackToSkip_;
                return true;
            default:
                --fallbackToSkip_;
                return true;
        }
    }

    void openGroup() {
        if (groups_.size() >= kMaxGroupDepth) {
            // Counting these groups keeps the braces paired: their closing braces are used up in
            // closeGroup() before a real state is popped.
            ++groupsBeyondLimit_;
            return;
        }
        groups_.push_back(groups_.back());
    }

    // Returns true when a group was closed; a stray closing brace at the outside is ignored.
    bool closeGroup() {
        if (groupsBeyondLimit_ > 0) {
            --groupsBeyondLimit_;
            return false;
        }
        if (groups_.size() <= 1)
            return false;
        // A copy, because pop_back() destroys the original and its destination is needed
        // afterwards.
        const GroupState closing = groups_.back();
        groups_.pop_back();
        const Destination outer = group().destination;
        switch (closing.destination) {
            // Covers a font entry whose name lacks the closing semicolon. When the semicolon was
            // there the entry is no longer open and the call does nothing.
            case Destination::FontTable:
                finishFontEntry();
                break;
            case Destination::List:
                // Groups nested in a list start out with the same destination. Only when the
                // enclosing group is something else has the list itself ended, with its levels and
                // id complete; the override below works the same way.
                if (outer != Destination::List)
                    listDefinitions_[listId_] = listLevels_;
                break;
            case Destination::ListOverride:
                if (outer != Destination::ListOverride)
                    overrides_[overrideNumber_] = overrideListId_;
                break;
            case Destination::OldStyleList:
                // The \pn group describes the paragraph around it, so the result goes into the
                // enclosing group's state, where it stays until \pard. Without any level word the
                // style is undefined, which turns old-style numbering off.
                if (outer == Destination::Body) {
                    group().paragraph.oldStyleList = oldStyleBullet_ ? QTextListFormat::ListDisc
                                                     : oldStyleNumbered_
                                                         ? oldStyleNumberStyle_
                                                         : QTextListFormat::ListStyleUndefined;
                    group().paragraph.oldStyleLevel = oldStyleLevel_;
                }
                break;
            default:
                break;
        }
        return true;
    }

    void enterDestination(Keyword keyword) {
        GroupState& g = group();
        const Destination current = g.destination;
        switch (keyword) {
            case Keyword::FontTable:
                g.destination = Destination::FontTable;
                break;
            case Keyword::ColourTable:
                g.destination = Destination::ColourTable;
                startColour();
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
                listId_ = 0;
                listLevels_.clear();
                break;
            case Keyword::ListLevel:
                g.destination =
                    current == Destination::List ? Destination::ListLevel : Destination::Skip;
                // A level's index is simply its place in the file. A \levelnfc that follows
                // overwrites this entry.
                listLevels_.push_back(QTextListFormat::ListDecimal);  // the default number format
                break;
            case Keyword::ListOverride:
                g.destination = current == Destination::ListOverrideTable
                                    ? Destination::ListOverride
                                    : Destination::Skip;
                overrideListId_ = 0;
                overrideNumber_ = 0;
                break;
            case Keyword::ListMarker:
                g.destination =
                    current == Destination::Body ? Destination::ListMarker : Destination::Skip;
                // The marker text itself is dropped, since the list draws its own. That it was
                // there is remembered, because it can be the only sign that the paragraph is a
                // list item.
                paragraphHasMarker_ = paragraphHasMarker_ || current == Destination::Body;
                break;
            case Keyword::OldStyleList:
                g.destination =
                    current == Destination::Body ? Destination::OldStyleList : Destination::Skip;
                oldStyleBullet_ = false;
                oldStyleNumbered_ = false;
                oldStyleNumberStyle_ = QTextListFormat::ListDecimal;
                oldStyleLevel_ = 0;
                break;
            default:
                g.destination = Destination::Skip;
                break;
        }
    }

    void controlWord(const Token& token) {
        const KeywordEntry entry = lookUp(token.text);
        const int parameter = token.parameter;
        // After \* only known destinations are let through; \b or an unknown word in that place
        // makes the whole group skipped.
        if (ignorableNext_) {
            ignorableNext_ = false;
            if (!isDestination(entry.keyword)) {
                group().destination = Destination::Skip;
                return;
            }
        }
        // Comes before the test for skipped groups, because binary data mostly sits in pictures,
        // which are skipped. Its bytes can contain braces and backslashes that would upset the
        // group structure.
        if (entry.keyword == Keyword::Binary) {
            tokens_.skipBytes(token.hasParameter ? parameter : 0);
            return;
        }
        GroupState& g = group();
        if (g.destination == Destination::Skip)
            return;
        if (isDestination(entry.keyword)) {
            enterDestination(entry.keyword);
            return;
        }
        // Words that count wherever text is read.
        switch (entry.keyword) {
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
        // Words that mean nothing in the current destination fall through without effect, so a
        // stray \b in the font table leaves the text alone.
        switch (g.destination) {
            case Destination::Body:
                bodyWord(entry, token.hasParameter, parameter);
                break;
            case Destination::FontTable:
                fontTableWord(entry.keyword, parameter);
                break;
            case Destination::ColourTable:
                if (entry.keyword == Keyword::Red)
                    red_ = std::clamp(parameter, 0, 255);
                if (entry.keyword == Keyword::Green)
                    green_ = std::clamp(parameter, 0, 255);
                if (entry.keyword == Keyword::Blue)
                    blue_ = std::clamp(parameter, 0, 255);
                colourGiven_ = colourGiven_ || entry.keyword == Keyword::Red ||
                               entry.keyword == Keyword::Green || entry.keyword == Keyword::Blue;
                break;
            case Destination::List:
                if (entry.keyword == Keyword::ListId)
                    listId_ = parameter;
                break;
            case Destination::ListLevel:
                if (entry.keyword == Keyword::LevelNumberFormat && !listLevels_.isEmpty())
                    listLevels_.last() = styleOfNumberFormat(parameter);
                break;
            case Destination::ListOverride:
                if (entry.keyword == Keyword::ListId)
                    overrideListId_ = parameter;
                if (entry.keyword == Keyword::ListNumber)
                    overrideNumber_ = parameter;
                break;
            case Destination::OldStyleList:
                oldStyleListWord(entry, token.hasParameter, parameter);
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
                // In "\ansi\ansicpg1251" the first word sets 1252 and the second replaces it by
                // 1251; whichever comes last counts.
                codePage_ = entry.value;
                break;
            case Keyword::AnsiCodePage:
                if (parameter > 0)
                    codePage_ = parameter;
                break;
            case Keyword::DefaultFont:
                defaultFont_ = parameter;
                break;
            case Keyword::Paragraph:
                endParagraph();
                break;
            case Keyword::Line:
                // A line separator stays inside the block, so the new line shares the paragraph's
                // format and list item.
                deliver(QString(QChar::LineSeparator));
                break;
            case Keyword::Tab:
                deliver(QStringLiteral("\t"));
                break;
            case Keyword::Character:
                deliver(QString(QChar(char16_t(entry.value))));
                break;
            case Keyword::Plain:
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
                // Sizes are half points: \fs25 is 12.5 pt. A missing, zero or negative size leaves
                // the current one, and the rest is held between 1 pt and 1638 pt.
                if (parameter > 0)
                    c.halfPoints = std::clamp(parameter, 2, kMaxHalfPoints);
                break;
            case Keyword::Colour:
                c.colour = parameter;
                break;
            case Keyword::ParagraphDefaults:
                p = ParagraphState{};
                break;
            case Keyword::Alignment:
                p.alignment = Qt::Alignment(entry.value);
                break;
            case Keyword::ListNumber:
                p.listNumber = std::max(parameter, 0);
                break;
            case Keyword::ListLevelNumber:
                p.listLevel = std::clamp(parameter, 0, kMaxListLevel);
                break;
            default:
                break;
        }
    }

    void fontTableWord(Keyword keyword, int parameter) {
        switch (keyword) {
            case Keyword::Font:
                // A new \f in the same group ends the entry before it. The number, code page and
                // name are gathered separately and stored together, so the earlier entry must be
                // saved before these are overwritten.
                finishFontEntry();
                fontEntryOpen_ = true;
                fontEntryNumber_ = parameter;
                fontEntryCodePage_ = 0;
                break;
            case Keyword::FontCharset:
                fontEntryCodePage_ = codePageOfCharset(parameter);
                break;
            case Keyword::FontCodePage:
                if (parameter > 0)
                    fontEntryCodePage_ = parameter;
                break;
            default:
                break;
        }
    }

    void oldStyleListWord(const KeywordEntry& entry, bool hasParameter, int parameter) {
        switch (entry.keyword) {
            case Keyword::OldStyleBullet:
                oldStyleBullet_ = true;
                break;
            case Keyword::OldStyleNumbered:
                oldStyleNumbered_ = true;
                break;
            case Keyword::OldStyleLevel:
                oldStyleNumbered_ = true;
                // \pnlvl counts from 1 and the reader from 0, so \pnlvl1 becomes level 0.
                if (hasParameter)
                    oldStyleLevel_ = std::clamp(parameter - 1, 0, kMaxListLevel);
                break;
            case Keyword::OldStyleNumberStyle:
                oldStyleNumberStyle_ = QTextListFormat::Style(entry.value);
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
                // An escaped brace or backslash joins the ordinary bytes, so it is decoded in the
                // same code page as the text that follows it.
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
                ignorableNext_ = true;
                break;
            default:
                break;
        }
    }

    // ---- Text ----

    void text(QByteArrayView run) {
        // Goes byte by byte, because a semicolon inside a run ends an entry of the font or colour
        // table.
        for (const char c : run)
            textByte(uchar(c));
    }

    void textByte(uchar byte) {
        const Destination destination = group().destination;
        const bool endsEntry = byte == ';';
        if (destination == Destination::FontTable && endsEntry) {
            // The name is still undecoded at this point; without the flush it would be missing
            // from the entry and turn up in the next one.
            flushBytes();
            finishFontEntry();
        } else if (destination == Destination::ColourTable && endsEntry) {
            // An entry without any component is stored as an invalid colour, meaning automatic.
            // "{\colortbl;\red255\green0\blue0;}" gives an invalid entry 0 and red as entry 1, so
            // the numbers used by \cf stay right.
            colours_.push_back(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
            startColour();
        } else if (destination == Destination::Body || destination == Destination::FontTable) {
            if (byte < 0x20 && byte != '\t')
                return;  // raw control bytes are no text
            // The first byte fixes the code page for the run. Changing the font takes a control
            // word, which flushes first, so the bytes of one run share one font.
            if (pendingBytes_.isEmpty())
                pendingCodePage_ = codePageOfText();
            pendingBytes_ += char(byte);
        }
    }

    int codePageOfText() const {
        // A font's name is written in the font's own character set, known from the \fcharset
        // before it.
        if (groups_.back().destination == Destination::FontTable)
            return fontEntryCodePage_ > 0 ? fontEntryCodePage_ : codePage_;
        const CharacterState& c = groups_.back().characters;
        const auto font = fonts_.find(c.font >= 0 ? c.font : defaultFont_);
        return font != fonts_.end() && font->second.codePage > 0 ? font->second.codePage
                                                                 : codePage_;
    }

    // Decodes the bytes gathered since the last formatting change in their code page.
    void flushBytes() {
        if (pendingBytes_.isEmpty())
            return;
        const QString decoded = decoders_.decode(pendingCodePage_, pendingBytes_);
        pendingBytes_.clear();
        // Only reached with real text pending. Skipped fallback never gets into the buffer, so the
        // "?" between two halves of a pair does not separate them.
        highSurrogate_ = 0;  // text between the halves: the pair is broken
        deliver(decoded);
    }

    void unicode(int parameter) {
        flushBytes();
        // Counted in bytes, escapes or control words, as skipFallback() does. Set before the early
        // return below, because the first half of a surrogate pair has a fallback of its own.
        fallbackToSkip_ = group().unicodeSkip;
        // \uN is a signed 16-bit number; a few writers give the code point itself.
        const char32_t code = parameter < 0 ? char32_t(parameter + 65536) : char32_t(parameter);
        if (QChar::isHighSurrogate(code)) {
            highSurrogate_ = char16_t(code);
            return;
        }
        QString character;
        if (QChar::isLowSurrogate(code)) {
            if (highSurrogate_ != 0)
                character = QString(QChar(highSurrogate_)) + QChar(char16_t(code));
        } else if (code <= 0x10FFFF) {
            character = QString::fromUcs4(&code, 1);
        }
        highSurrogate_ = 0;
        deliver(character);
    }

    void deliver(const QString& text) {
        GroupState& g = group();
        // Hidden text and the text of other destinations end here without a trace. The hidden flag
        // is read from the group as it was when the bytes were gathered, because flushing comes
        // before any change.
        if (g.destination == Destination::FontTable) {
            fontName_ += text;
        } else if (g.destination == Destination::Body && !g.characters.hidden) {
            builder_.appendText(clean(text), characterFormat(g.characters));
        }
    }

    // Characters that would break the document's block structure or are no text.
    static QString clean(QString text) {
        text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
        text.removeIf([](QChar c) {
            return (c.unicode() < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter;
        });
        return text;
    }

    // ---- Tables ----

    void finishFontEntry() {
        // Called at a semicolon, at the next \f and at a closing brace, so one entry may be
        // finished several times; this makes the repeats harmless to the stored name. A number
        // used twice keeps the later entry.
        if (!fontEntryOpen_)
            return;
        fonts_[fontEntryNumber_] = FontEntry{fontName_.trimmed(), fontEntryCodePage_};
        fontEntryOpen_ = false;
        fontName_.clear();
    }

    void startColour() {
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }

    // ---- Formats ----

    QTextCharFormat characterFormat(const CharacterState& c) const {
        QTextCharFormat format;
        // Looked up for every piece of text, with the default font as a plain number, which is why
        // \deff may come before the font table. An unknown font leaves the family unset.
        const auto font = fonts_.find(c.font >= 0 ? c.font : defaultFont_);
        if (font != fonts_.end() && !font->second.name.isEmpty())
            format.setFontFamilies({font->second.name});
        format.setFontPointSize(c.halfPoints / 2.0);
        format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(c.italic);
        format.setFontUnderline(c.underline);
        format.setFontStrikeOut(c.strikeOut);
        // A colour number outside the table, like an automatic one, leaves the foreground unset,
        // so the text takes the colour of the view that shows it.
        if (c.colour >= 0 && c.colour < colours_.size() && colours_[c.colour].isValid())
            format.setForeground(colours_[c.colour]);
        return format;
    }

    QTextBlockFormat blockFormat() const {
        QTextBlockFormat format;
        format.setAlignment(groups_.back().paragraph.alignment);
        return format;
    }

    ListPlacement listPlacement() const {
        const ParagraphState& p = groups_.back().paragraph;
        ListPlacement list;
        // The sources are tried from the most to the least exact: a list number, then old-style
        // numbering, then a mere marker, which says nothing about style or level and so gives a
        // bullet at level 0.
        if (p.listNumber > 0) {
            list.number = p.listNumber;
            list.level = p.listLevel;
            list.style = QTextListFormat::ListDisc;
            // Two steps lead to the style: \ls1 to a list id through overrides_, then the id to
            // its levels. With levels decimal and lower alpha, \ls1\ilvl1 gives lower alpha, and a
            // deeper level such as 5 uses the last one too. If either step fails, the bullet set
            // above remains.
            const auto override = overrides_.find(p.listNumber);
            const auto definition =
                listDefinitions_.find(override != overrides_.end() ? override->second : INT_MIN);
            if (definition != listDefinitions_.end() && !definition->second.isEmpty())
                list.style = definition->second.value(
                    std::min<qsizetype>(p.listLevel, definition->second.size() - 1));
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
        // The marker counts for one paragraph only, so it is cleared after listPlacement() has
        // read it.
        paragraphHasMarker_ = false;
    }

    Tokenizer tokens_;
    DocumentBuilder builder_;
    CodePageDecoders decoders_;
    std::vector<GroupState> groups_;
    // Open groups that have no state of their own because the stack is full.
    qsizetype groupsBeyondLimit_ = 0;
    bool ignorableNext_ = false;  // \* was read
    int fallbackToSkip_ = 0;
    // The first half of a surrogate pair waiting for its second; 0 when there is none.
    char16_t highSurrogate_ = 0;

    int codePage_ = kDefaultCodePage;
    int defaultFont_ = 0;
    QByteArray pendingBytes_;
    int pendingCodePage_ = kDefaultCodePage;

    std::map<int, FontEntry> fonts_;
    bool fontEntryOpen_ = false;
    int fontEntryNumber_ = 0;
    int fontEntryCodePage_ = 0;
    QString fontName_;

    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    // Filled when a list group closes, whereas the two members below hold the list still being
    // read.
    std::map<int, QList<QTextListFormat::Style>> listDefinitions_;  // by \listid
    int listId_ = 0;
    QList<QTextListFormat::Style> listLevels_;
    std::map<int, int> overrides_;  // \ls number -> \listid
    int overrideListId_ = 0;
    int overrideNumber_ = 0;

    bool oldStyleBullet_ = false;
    bool oldStyleNumbered_ = false;
    QTextListFormat::Style oldStyleNumberStyle_ = QTextListFormat::ListDecimal;
    int oldStyleLevel_ = 0;
    bool paragraphHasMarker_ = false;  // {\listtext} or {\pntext} since the last paragraph
};

}  // namespace

// Looks at the start alone, after an optional UTF-8 byte order mark and white space; it does not
// tell whether the rest can be read.
bool looksLikeRtf(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.trimmed().startsWith("{\\rtf");
}

void readRtf(const QByteArray& rtf, QTextDocument& document) {
    const bool undo = document.isUndoRedoEnabled();
    // Recording an undo step for each insertion would cost time and memory. Turning undo off also
    // empties the history, so after loading the user cannot step back into the previous contents.
    document.setUndoRedoEnabled(false);
    try {
        document.clear();
        // The reader is a temporary, so its builder closes the edit block at the end of this
        // statement, or while an exception unwinds, and in both cases before undo is restored
        // below.
        RtfReader(rtf, document).read();
    } catch (...) {
        // Out of memory: keep what was read so far; nothing may reach Qt's event loop.
    }
    document.setUndoRedoEnabled(undo);
}

}  // namespace rtf_reader
