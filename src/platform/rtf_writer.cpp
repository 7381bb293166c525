#include "platform/rtf_writer.h"

#include <QColor>
#include <QFont>
#include <QIODevice>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "platform/cp1251.h"

namespace rtf_writer {
namespace {

// \fcharset of a font whose \'hh bytes are CP1251; Word decodes bytes by the font's charset.
constexpr int kCyrillicCharset = 204;
constexpr int kListLevels = 9;
constexpr int kListIndentTwips = 360;
constexpr int kMaxHalfPoints = 3276;  // the largest size word processors accept (1638 pt)
constexpr char16_t kBullet = 0x2022;
constexpr int kBulletFormat = 23;  // the \levelnfc of a bullet list

// The CP1251 byte of a non-ASCII UTF-16 unit, or -1 when the code page has none.
int cp1251Byte(char16_t unit) {
    bool replaced = false;
    const std::string bytes = cp1251::encode(QString(QChar(unit)), &replaced);
    return replaced || bytes.size() != 1 ? -1 : static_cast<unsigned char>(bytes[0]);
}

void appendControl(QByteArray& out, const char* word, int value) {
    out += '\\';
    out += word;
    out += QByteArray::number(value);
}

void appendHexByte(QByteArray& out, uchar byte) {
    static const char kDigits[] = "0123456789abcdef";
    out += "\\'";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// \uN takes a signed 16-bit number; the '?' after it is the one fallback byte \uc1 announces.
void appendUnicode(QByteArray& out, char16_t unit) {
    appendControl(out, "u", int(qint16(unit)));
    out += '?';
}

void appendText(QByteArray& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter) {
            continue;  // control characters and embedded objects have no text to keep
        } else if (const int byte = cp1251Byte(c); byte >= 0) {
            appendHexByte(out, uchar(byte));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            appendUnicode(out, c);
            appendUnicode(out, text[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            out += '?';  // half a surrogate pair is no character
        } else {
            appendUnicode(out, c);
        }
    }
}

const char* alignmentWord(Qt::Alignment alignment) {
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

// The \levelnfc number format code word processors use for the style.
int numberFormatCode(QTextListFormat::Style style) {
    switch (style) {
        case QTextListFormat::ListDecimal:
            return 0;
        case QTextListFormat::ListUpperRoman:
            return 1;
        case QTextListFormat::ListLowerRoman:
            return 2;
        case QTextListFormat::ListUpperAlpha:
            return 3;
        case QTextListFormat::ListLowerAlpha:
            return 4;
        default:
            return kBulletFormat;
    }
}

bool isBulletStyle(QTextListFormat::Style style) {
    return numberFormatCode(style) == kBulletFormat;
}

int listLevelOf(const QTextList& list) {
    return std::clamp(list.format().indent() - 1, 0, kListLevels - 1);
}

// The visible character properties of a run, with what the run leaves open taken from the
// document's default font.
struct RunFormat {
    QString family;
    int halfPoints = 24;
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
                                                : 12.0;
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
    explicit RtfWriter(const QTextDocument& document) : document_(document) {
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

    void appendCharacterFormat(QByteArray& out, const QTextCharFormat& format) {
        const RunFormat run = resolve(format, document_.defaultFont());
        appendControl(out, "f", fontIndex(run.family));
        appendControl(out, "fs", run.halfPoints);
        if (run.bold)
            out += "\\b";
        if (run.italic)
            out += "\\i";
        if (run.underline)
            out += "\\ul";
        if (run.strikeOut)
            out += "\\strike";
        if (run.colour)
            appendControl(out, "cf", colourIndex(*run.colour));
        out += ' ';
    }

    void appendBlock(QByteArray& out, const QTextBlock& block) {
        out += "\\pard\\plain";
        out += alignmentWord(block.blockFormat().alignment());
        const QTextList* list = block.textList();
        if (list) {
            const int level = listLevelOf(*list);
            appendControl(out, "ls", listNumber(list));
            appendControl(out, "ilvl", level);
            appendControl(out, "fi", -kListIndentTwips);
            appendControl(out, "li", 2 * kListIndentTwips * (level + 1));
        }
        // Unscoped, so the paragraph mark (and the height of an empty paragraph) gets them.
        appendCharacterFormat(out, block.charFormat());
        if (list) {
            // The marker as text, for readers that know no list tables.
            out += "{\\listtext ";
            const bool bullet = isBulletStyle(list->format().style());
            appendText(out, bullet ? QString(QChar(kBullet)) : list->itemText(block));
            out += "\\tab}";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            out += "{\\plain";
            appendCharacterFormat(out, fragment.charFormat());
            appendText(out, fragment.text());
            out += '}';
        }
        out += "\\par\n";
    }

    void appendFontTable(QByteArray& out) const {
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += '{';
            appendControl(out, "f", int(i));
            out += "\\fnil";
            appendControl(out, "fcharset", kCyrillicCharset);
            out += ' ';
            QString name = fonts_[i];
            appendText(out, name.remove(u';'));  // ';' ends a name in the table
            out += ";}";
        }
        out += "}\n";
    }

    void appendColourTable(QByteArray& out) const {
        out += "{\\colortbl;";
        for (const QRgb rgb : colours_) {
            appendControl(out, "red", qRed(rgb));
            appendControl(out, "green", qGreen(rgb));
            appendControl(out, "blue", qBlue(rgb));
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
            appendControl(out, "listtemplateid", id);
            for (int level = 0; level < kListLevels; ++level)
                appendListLevel(out, style, level);
            out += "{\\listname ;}";
            appendControl(out, "listid", id);
            out += "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        for (qsizetype i = 0; i < lists_.size(); ++i) {
            out += "{\\listoverride";
            appendControl(out, "listid", int(i) + 1);
            out += "\\listoverridecount0";
            appendControl(out, "ls", int(i) + 1);
            out += '}';
        }
        out += "}\n";
    }

    static void appendListLevel(QByteArray& out, QTextListFormat::Style style, int level) {
        const int code = numberFormatCode(style);
        out += "{\\listlevel";
        appendControl(out, "levelnfc", code);
        appendControl(out, "levelnfcn", code);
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
        appendControl(out, "fi", -kListIndentTwips);
        appendControl(out, "li", 2 * kListIndentTwips * (level + 1));
        out += '}';
    }

    const QTextDocument& document_;
    QStringList fonts_;
    QList<QRgb> colours_;
    QList<const QTextList*> lists_;
};

}  // namespace

QByteArray toRtf(const QTextDocument& document) {
    try {
        return RtfWriter(document).write();
    } catch (const std::bad_alloc&) {
        return {};  // writeRtf reports it; an RTF document is never empty
    }
}

bool writeRtf(const QTextDocument& document, QIODevice& device, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!device.isOpen() || !device.isWritable())
        return fail(QStringLiteral("The device is not open for writing"));
    const QByteArray rtf = toRtf(document);
    if (rtf.isEmpty())
        return fail(QStringLiteral("Not enough memory to write the document"));
    if (device.write(rtf) != rtf.size())
        return fail(device.errorString());
    return true;
}

bool writeRtfFile(const QTextDocument& document, const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writeRtf(document, file, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace rtf_writer
