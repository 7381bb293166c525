// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_document_writer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <optional>

#include "rtf/rtf_font_size.h"
#include "rtf/rtf_list_numbering.h"
#include "rtf/rtf_text_encoding.h"

namespace rtf_detail {
namespace {

// \fcharset of a font whose \'hh bytes are CP1251; Word decodes bytes by the font's charset.
constexpr int kCyrillicCharset = 204;
constexpr int kListIndentTwips = 360;
constexpr char16_t kBullet = 0x2022;

const char* alignmentWord(Qt::Alignment alignment) {
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

bool isBulletStyle(QTextListFormat::Style style) {
    return numberFormatOfStyle(style) == kBulletNumberFormat;
}

int listLevelOf(const QTextList& list) {
    return std::clamp(list.format().indent() - 1, 0, kListLevelCount - 1);
}

// The visible character properties of a run, with what the run leaves open taken from the
// document's default font.
struct RunFormat {
    QString family;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<QColor> colour;
};

RunFormat resolve(const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    RunFormat run;
    run.family = font.family().isEmpty() ? QStringLiteral("Arial") : font.family();
    // A size given in pixels is taken at 96 dots per inch, as the editor's screen shows it.
    const qreal points = font.pointSizeF() > 0  ? font.pointSizeF()
                         : font.pixelSize() > 0 ? font.pixelSize() * 0.75
                                                : kDefaultHalfPoints / 2.0;
    run.halfPoints = std::clamp(qRound(points * 2), 2, kMaxHalfPoints);
    run.bold = font.bold();
    run.italic = font.italic();
    const bool underlineGiven = format.hasProperty(QTextFormat::TextUnderlineStyle) ||
                                format.hasProperty(QTextFormat::FontUnderline);
    run.underline = underlineGiven ? format.fontUnderline() : defaultFont.underline();
    run.strikeOut = font.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        run.colour = format.foreground().color();
    return run;
}

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document)
        : document_(document), formats_(document.allFormats()) {
        fonts_ << resolve(QTextCharFormat(), document.defaultFont()).family;  // \deff0
    }

    QByteArray write() {
        QByteArray body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
            appendBlock(body, block);

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n";
        appendFontTable(out);
        appendColourTable(out);
        appendListTables(out);
        out += body;
        out += "}\n";
        return out;
    }

private:
    int fontIndex(const QString& family) {
        qsizetype index = fonts_.indexOf(family);
        if (index < 0) {
            index = fonts_.size();
            fonts_ << family;
        }
        return int(index);
    }

    // Index in the colour table; entry 0 is the "automatic" colour.
    int colourIndex(const QColor& colour) {
        const QRgb rgb = colour.rgb() & RGB_MASK;
        qsizetype index = colours_.indexOf(rgb);
        if (index < 0) {
            index = colours_.size();
            colours_ << rgb;
        }
        return int(index) + 1;
    }

    // The \ls number of the list; each list of the document keeps its own, so separate lists
    // stay separate (and numbered ones restart) in the word processor.
    int listNumber(const QTextList* list) {
        qsizetype index = lists_.indexOf(list);
        if (index < 0) {
            index = lists_.size();
            lists_ << list;
        }
        return int(index) + 1;
    }

    // The control words of the document's character format at that index. A document has few
    // formats and many runs, so each format's words are worked out once; the first time also
    // enters its font and colour in the tables, in the order the runs first use them.
    void appendCharacterFormat(QByteArray& out, int formatIndex) {
        if (formatIndex < 0) {  // no format: what the document's defaults make of an empty one
            appendCharacterFormat(out, QTextCharFormat());
            return;
        }
        if (formatIndex >= formatWords_.size())
            formatWords_.resize(formatIndex + 1);
        std::optional<QByteArray>& words = formatWords_[formatIndex];
        if (!words) {
            QByteArray spelt;
            appendCharacterFormat(spelt, formats_.value(formatIndex).toCharFormat());
            words = spelt;
        }
        out += *words;
    }

    void appendCharacterFormat(QByteArray& out, const QTextCharFormat& format) {
        const RunFormat run = resolve(format, document_.defaultFont());
        appendControlWord(out, "f", fontIndex(run.family));
        appendControlWord(out, "fs", run.halfPoints);
        if (run.bold)
            out += "\\b";
        if (run.italic)
            out += "\\i";
        if (run.underline)
            out += "\\ul";
        if (run.strikeOut)
            out += "\\strike";
        if (run.colour)
            appendControlWord(out, "cf", colourIndex(*run.colour));
        out += ' ';
    }

    void appendBlock(QByteArray& out, const QTextBlock& block) {
        out += "\\pard\\plain";
        out += alignmentWord(block.blockFormat().alignment());
        const QTextList* list = block.textList();
        if (list) {
            const int level = listLevelOf(*list);
            appendControlWord(out, "ls", listNumber(list));
            appendControlWord(out, "ilvl", level);
            appendControlWord(out, "fi", -kListIndentTwips);
            appendControlWord(out, "li", 2 * kListIndentTwips * (level + 1));
        }
        // Unscoped, so the paragraph mark (and the height of an empty paragraph) gets them.
        appendCharacterFormat(out, block.charFormatIndex());
        if (list) {
            // The marker as text, for readers that know no list tables.
            out += "{\\listtext ";
            const bool bullet = isBulletStyle(list->format().style());
            appendEscapedText(out, bullet ? QString(QChar(kBullet)) : list->itemText(block));
            out += "\\tab}";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            out += "{\\plain";
            appendCharacterFormat(out, fragment.charFormatIndex());
            appendEscapedText(out, fragment.text());
            out += '}';
        }
        out += "\\par\n";
    }

    void appendFontTable(QByteArray& out) const {
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += '{';
            appendControlWord(out, "f", int(i));
            out += "\\fnil";
            appendControlWord(out, "fcharset", kCyrillicCharset);
            out += ' ';
            QString name = fonts_[i];
            appendEscapedText(out, name.remove(u';'));  // ';' ends a name in the table
            out += ";}";
        }
        out += "}\n";
    }

    void appendColourTable(QByteArray& out) const {
        out += "{\\colortbl;";
        for (const QRgb rgb : colours_) {
            appendControlWord(out, "red", qRed(rgb));
            appendControlWord(out, "green", qGreen(rgb));
            appendControlWord(out, "blue", qBlue(rgb));
            out += ';';
        }
        out += "}\n";
    }

    void appendListTables(QByteArray& out) const {
        if (lists_.isEmpty())
            return;
        out += "{\\*\\listtable\n";
        for (qsizetype i = 0; i < lists_.size(); ++i) {
            const QTextListFormat::Style style = lists_[i]->format().style();
            const int id = int(i) + 1;
            out += "{\\list";
            appendControlWord(out, "listtemplateid", id);
            for (int level = 0; level < kListLevelCount; ++level)
                appendListLevel(out, style, level);
            out += "{\\listname ;}";
            appendControlWord(out, "listid", id);
            out += "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        for (qsizetype i = 0; i < lists_.size(); ++i) {
            out += "{\\listoverride";
            appendControlWord(out, "listid", int(i) + 1);
            out += "\\listoverridecount0";
            appendControlWord(out, "ls", int(i) + 1);
            out += '}';
        }
        out += "}\n";
    }

    static void appendListLevel(QByteArray& out, QTextListFormat::Style style, int level) {
        const int code = numberFormatOfStyle(style);
        out += "{\\listlevel";
        appendControlWord(out, "levelnfc", code);
        appendControlWord(out, "levelnfcn", code);
        out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
        if (isBulletStyle(style)) {
            // Length 1, then the bullet, with its CP1251 byte as the fallback.
            out += "{\\leveltext\\'01\\u8226\\'95;}{\\levelnumbers;}";
        } else {
            // Length 2: this level's number placeholder, then a dot.
            out += "{\\leveltext\\'02";
            appendHexByte(out, uchar(level));
            out += ".;}{\\levelnumbers\\'01;}";
        }
        appendControlWord(out, "fi", -kListIndentTwips);
        appendControlWord(out, "li", 2 * kListIndentTwips * (level + 1));
        out += '}';
    }

    const QTextDocument& document_;
    const QList<QTextFormat> formats_;  // what the format indices of blocks and fragments name
    QStringList fonts_;
    QList<QRgb> colours_;
    QList<const QTextList*> lists_;
    QList<std::optional<QByteArray>> formatWords_;  // by format index, once spelt
};

}  // namespace

QByteArray documentToRtf(const QTextDocument& document) {
    return RtfWriter(document).write();
}

}  // namespace rtf_detail
