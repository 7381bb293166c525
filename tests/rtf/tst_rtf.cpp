// SPDX-License-Identifier: GPL-3.0-or-later
// RTF writing and reading of rich-text documents, and the loading of plain-text files.

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include <algorithm>
#include <random>

#include "core/plain_text_loader.h"
#include "core/run_time_error.h"
#include "failing_allocation.h"
#include "rtf/rtf_group_state.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace {

// Returns one string per paragraph, read with block.text() because toPlainText() would turn
// no-break spaces into ordinary ones and hide their loss. A document has at least one block, so an
// empty one gives a list holding one empty string, which is why the tests expect {""} and not {}
// for it.
QStringList blockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// What a reader sees of a character: font, size, styles and colour.
QString describe(const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    QString description =
        font.family() + u' ' + QString::number(font.pointSizeF()) + QStringLiteral("pt");
    if (font.bold())
        description += QStringLiteral(" bold");
    if (font.italic())
        description += QStringLiteral(" italic");
    if (format.fontUnderline())
        description += QStringLiteral(" underline");
    if (font.strikeOut())
        description += QStringLiteral(" strike");
    description += format.foreground().style() == Qt::NoBrush
                       ? QStringLiteral(" auto")
                       : u' ' + format.foreground().color().name();
    return description;
}

// Every run of the document as "text: format", so two documents compare by what they show.
QStringList describeRuns(const QTextDocument& document) {
    QList<std::pair<QString, QString>> runs;  // text, format
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString format = describe(fragment.charFormat(), document.defaultFont());
            if (!runs.isEmpty() && runs.last().second == format) {
                runs.last().first += fragment.text();
            } else {
                runs.append({fragment.text(), format});
            }
        }
    }
    QStringList described;
    for (const auto& [text, format] : runs)
        described << text + QStringLiteral(": ") + format;
    return described;
}

// One letter per paragraph: l, c, r or j.
QString alignments(const QTextDocument& document) {
    QString letters;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        // The flags are tested one by one and left is the fallback, so a paragraph that never had
        // an alignment set also counts as "l".
        letters += alignment & Qt::AlignHCenter   ? u'c'
                   : alignment & Qt::AlignRight   ? u'r'
                   : alignment & Qt::AlignJustify ? u'j'
                                                  : u'l';
    }
    return letters;
}

// One word per paragraph: "-" outside lists, else the list's style ('•' bullets, '1' numbers)
// and its number in order of appearance, so "•1 - •1 •2" shows which paragraphs share a list.
QString listPattern(const QTextDocument& document) {
    // A list is identified by its pointer, and its place in this vector is its number. Two lists
    // of the same style therefore stay distinguishable.
    QList<const QTextList*> lists;
    QStringList words;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (!list) {
            words << QStringLiteral("-");
            continue;
        }
        if (!lists.contains(list))
            lists << list;
        const QTextListFormat::Style style = list->format().style();
        const QString kind = style == QTextListFormat::ListDisc      ? QStringLiteral("•")
                             : style == QTextListFormat::ListDecimal ? QStringLiteral("1")
                                                                     : QStringLiteral("?");
        // The word is a style sign followed by the list's number, so "12" means a numbered list
        // that is the second to appear, not the number twelve. "•1 •1 12" is two items of a
        // bulleted list followed by one item of a separate numbered list.
        words << kind + QString::number(lists.indexOf(list) + 1);
    }
    return words.join(u' ');
}

QString propertyValue(const QTextCharFormat& format, const QString& property) {
    if (property == u"bold")
        return format.fontWeight() >= QFont::Bold ? QStringLiteral("yes") : QStringLiteral("no");
    if (property == u"italic")
        return format.fontItalic() ? QStringLiteral("yes") : QStringLiteral("no");
    if (property == u"underline")
        return format.fontUnderline() ? QStringLiteral("yes") : QStringLiteral("no");
    if (property == u"size")
        return QString::number(format.fontPointSize());
    if (property == u"family")
        return format.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (property == u"colour")
        return format.foreground().style() == Qt::NoBrush ? QStringLiteral("auto")
                                                          : format.foreground().color().name();
    return QStringLiteral("unknown property ") + property;
}

// A file that can't be found or opened gives an empty array. The caller must check for that before
// reading, or the failure would look like an empty document.
QByteArray fixture(const QString& name) {
    QFile file(QFINDTESTDATA(QStringLiteral("rtf_fixtures/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A device that accepts nothing, as a full disk does.
class FullDevice : public QIODevice {
public:
    // The device has to be open, or write() would refuse before reaching writeData(). The message
    // is set after open() because opening a QIODevice clears its error string.
    FullDevice() {
        open(QIODevice::WriteOnly);
        setErrorString(QStringLiteral("No space left on device"));
    }

protected:
    // The function is pure virtual in QIODevice, so it needs a body even though the device is
    // opened for writing only.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

}  // namespace

class RtfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textSurvivesRoundTrip_data();
    void textSurvivesRoundTrip();
    void characterFormatSurvivesRoundTrip_data();
    void characterFormatSurvivesRoundTrip();
    void pixelSizesBecomePoints_data();
    void pixelSizesBecomePoints();
    void paragraphFormatSurvivesRoundTrip_data();
    void paragraphFormatSurvivesRoundTrip();
    void listMembershipSurvivesRoundTrip();
    void longDocumentSurvivesRoundTrip();
    void formatsFollowTablesDeclaredLate();
    void writerSpellsTextForWordProcessors_data();
    void writerSpellsTextForWordProcessors();
    void writeReportsDeviceErrors_data();
    void writeReportsDeviceErrors();
    void writeFileReplacesOrReports();
    void readsWordProcessorFiles_data();
    void readsWordProcessorFiles();
    void damagedInputLoadsWhatItCan_data();
    void damagedInputLoadsWhatItCan();
    void failureWhileReading_data();
    void failureWhileReading();
    void paragraphsBeforeDamageSurvive();
    void secondWriteEqualsTheFirst_data();
    void secondWriteEqualsTheFirst();
    void recognisesRtf_data();
    void recognisesRtf();
    void plainTextDecodes_data();
    void plainTextDecodes();
};

void RtfTest::textSurvivesRoundTrip_data() {
    QTest::addColumn<QString>("text");  // '\n' separates paragraphs
    QString cyrillic;
    // The range U+0410 to U+044F holds 64 letters. Ё and ё lie outside it, at U+0401 and U+0451,
    // so they are appended by hand in the row below.
    for (char16_t c = u'А'; c <= u'я'; ++c)
        cyrillic += QChar(c);
    QTest::addRow("ASCII") << QStringLiteral("Question 1: choose (a) or (b)?");
    QTest::addRow("every Cyrillic letter") << cyrillic + QStringLiteral("Ёё");
    QTest::addRow("CP1251 punctuation") << QStringLiteral("№ «кавычки» — – „“ € ‰ …");
    QTest::addRow("outside CP1251") << QStringLiteral("é ☃ 中 Ω ∑");
    QTest::addRow("beyond 16 bits") << QStringLiteral("😀 𝄞");
    // The document text itself looks like RTF here. The writer must escape the braces and
    // backslashes, otherwise the reader would take them for groups, a paragraph end and character
    // codes.
    QTest::addRow("RTF's own characters") << QStringLiteral("{\\b not bold} \\par \\'e9 \\u1046?");
    QTest::addRow("digits after escapes") << QStringLiteral("Ж1 ☃2 😀3 é4");
    QTest::addRow("tab and line break")
        << QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c");
    QTest::addRow("no-break space and soft hyphen") << QStringLiteral("a\u00a0b\u00adc");
    QTest::addRow("surrounding spaces") << QStringLiteral("  два  пробела  ");
    QTest::addRow("empty document") << QString();
    QTest::addRow("empty paragraphs") << QStringLiteral("первый\n\n\nпоследний");
    // The writer ends each paragraph with its own \par, the last one included. The reader must
    // neither add a paragraph after the final mark nor drop a real empty one, so this text has to
    // come back as exactly two blocks and the next row as three.
    QTest::addRow("trailing empty paragraph") << QStringLiteral("текст\n");
    QTest::addRow("only empty paragraphs") << QStringLiteral("\n\n");
}

void RtfTest::textSurvivesRoundTrip() {
    QFETCH(QString, text);
    QTextDocument original;
    original.setPlainText(text);

    const QByteArray rtf = rtf_writer::toRtf(original);
    // The cast matters where char is signed: a byte such as 0xC6 would be negative there and pass
    // the comparison with 0x80.
    QVERIFY2(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }),
             "RTF must be 7-bit text");
    QTextDocument read;
    rtf_reader::readRtf(rtf, read);
    // The comparison is with the paragraphs of the original document and not with the input
    // string, so whatever setPlainText() does to the text applies to both sides.
    QCOMPARE(blockTexts(read), blockTexts(original));
}

void RtfTest::characterFormatSurvivesRoundTrip_data() {
    QTest::addColumn<QTextFormat>("format");
    const auto with = [](auto set) {
        QTextCharFormat format;
        set(format);
        return QTextFormat(format);
    };
    QTest::addRow("bold") << with([](auto& f) { f.setFontWeight(QFont::Bold); });
    QTest::addRow("italic") << with([](auto& f) { f.setFontItalic(true); });
    QTest::addRow("underline") << with([](auto& f) { f.setFontUnderline(true); });
    QTest::addRow("strike-out") << with([](auto& f) { f.setFontStrikeOut(true); });
    QTest::addRow("small size") << with([](auto& f) { f.setFontPointSize(8); });
    QTest::addRow("half-point size") << with([](auto& f) { f.setFontPointSize(15.5); });
    QTest::addRow("large size") << with([](auto& f) { f.setFontPointSize(72); });
    QTest::addRow("family") << with(
        [](auto& f) { f.setFontFamilies({QStringLiteral("Courier New")}); });
    QTest::addRow("Cyrillic family name")
        << with([](auto& f) { f.setFontFamilies({QStringLiteral("Школьный шрифт")}); });
    QTest::addRow("colour") << with([](auto& f) { f.setForeground(QColor(200, 30, 40)); });
    QTest::addRow("black") << with([](auto& f) { f.setForeground(QColor(Qt::black)); });
    QTest::addRow("whole font from a font dialog") << with([](auto& f) {
        QFont font(QStringLiteral("Times New Roman"), 14);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        f.setFont(font);
        f.setForeground(QColor(0, 0, 160));
    });
}

void RtfTest::characterFormatSurvivesRoundTrip() {
    QFETCH(QTextFormat, format);
    QTextDocument original;
    original.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    QTextCursor cursor(&original);
    cursor.insertText(QStringLiteral("до "));
    cursor.insertText(QStringLiteral("Оформлено ☃ 😀"), format.toCharFormat());
    // The explicit empty format stops this text from inheriting the format of the run before it.
    // Each formatted run thus stands between plain ones, and a format that leaks past its end is
    // caught here or in the next paragraph.
    cursor.insertText(QStringLiteral(" после"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("следующий абзац"));

    QTextDocument read;
    // describe() resolves against the default font of the document it is given, so both documents
    // need the same one for their unset attributes to compare equal.
    read.setDefaultFont(original.defaultFont());
    rtf_reader::readRtf(rtf_writer::toRtf(original), read);
    QCOMPARE(describeRuns(read), describeRuns(original));
}

void RtfTest::pixelSizesBecomePoints_data() {
    QTest::addColumn<int>("pixels");
    // Points are pixels times 72 / 96. 13 px gives 9.75, which lies midway between 9.5 and 10 and
    // is expected to go up to 10. 20 px gives exactly 15 and 8 px exactly 6.
    QTest::addColumn<qreal>("points");  // at 96 dots per inch, to the nearest half point
    QTest::addRow("the editor's 13 px") << 13 << 10.0;
    QTest::addRow("20 px") << 20 << 15.0;
    QTest::addRow("8 px") << 8 << 6.0;
}

// The editor's font is sized in pixels; word processors need points.
void RtfTest::pixelSizesBecomePoints() {
    QFETCH(int, pixels);
    QFETCH(qreal, points);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    QTextDocument original;
    original.setDefaultFont(font);
    QTextCursor cursor(&original);
    // The first run takes its pixel size from the document's default font and the second carries
    // it in its own format. The writer has to convert both.
    cursor.insertText(QStringLiteral("по умолчанию"));
    QTextCharFormat sized;
    sized.setFont(font);
    cursor.insertText(QStringLiteral(" задано"), sized);

    QTextDocument read;
    rtf_reader::readRtf(rtf_writer::toRtf(original), read);
    QCOMPARE(read.toPlainText(), original.toPlainText());
    // The reading document keeps its own default font, and fontPointSize() returns 0 where a run
    // sets no size. Each run must therefore have received its size from the RTF itself.
    for (auto it = read.begin().begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().fontPointSize(), points);
}

void RtfTest::paragraphFormatSurvivesRoundTrip_data() {
    QTest::addColumn<int>("alignment");
    // Zero is free to mean "no list" because Qt's list style values are negative.
    QTest::addColumn<int>("listStyle");  // 0: no list
    QTest::addRow("left") << int(Qt::AlignLeft) << 0;
    QTest::addRow("centre") << int(Qt::AlignHCenter) << 0;
    QTest::addRow("right") << int(Qt::AlignRight) << 0;
    QTest::addRow("justified") << int(Qt::AlignJustify) << 0;
    QTest::addRow("bullets") << int(Qt::AlignLeft) << int(QTextListFormat::ListDisc);
    QTest::addRow("centred bullets") << int(Qt::AlignHCenter) << int(QTextListFormat::ListDisc);
    QTest::addRow("numbers") << int(Qt::AlignLeft) << int(QTextListFormat::ListDecimal);
}

void RtfTest::paragraphFormatSurvivesRoundTrip() {
    QFETCH(int, alignment);
    QFETCH(int, listStyle);
    QTextDocument original;
    original.setPlainText(QStringLiteral("перед\nпервый\nвторой\nпосле"));
    // The selection runs from the start of the second paragraph to the start of the third. Block
    // operations act on whole paragraphs, so both are covered although no text of the third is
    // selected. The first and last paragraphs stay plain and show whether an alignment or a list
    // spreads beyond its place.
    QTextCursor cursor(original.findBlockByNumber(1));
    cursor.setPosition(original.findBlockByNumber(2).position(), QTextCursor::KeepAnchor);
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(Qt::Alignment(alignment));
    cursor.mergeBlockFormat(blockFormat);
    if (listStyle != 0)
        cursor.createList(QTextListFormat::Style(listStyle));

    QTextDocument read;
    rtf_reader::readRtf(rtf_writer::toRtf(original), read);
    QCOMPARE(blockTexts(read), blockTexts(original));
    QCOMPARE(alignments(read), alignments(original));
    QCOMPARE(listPattern(read), listPattern(original));
}

// A list keeps its paragraphs across a paragraph outside it, and two lists stay two with their
// own styles, even when they touch.
void RtfTest::listMembershipSurvivesRoundTrip() {
    QTextDocument original;
    original.setPlainText(QStringLiteral("а\nб\nразрыв\nв\nг\nд"));
    const auto block = [&original](int number) { return original.findBlockByNumber(number); };
    QTextCursor cursor(block(0));
    // createList() puts the cursor's paragraph into the new list, and add() then brings in others
    // by block. Paragraph 2 is left out while paragraph 3 joins again, which makes the
    // interruption.
    QTextList* interrupted = cursor.createList(QTextListFormat::ListDisc);
    interrupted->add(block(1));
    interrupted->add(block(3));
    QTextCursor(block(4)).createList(QTextListFormat::ListDecimal)->add(block(5));
    // Checks the setup before the round trip: paragraphs 3 and 4 are neighbours in different
    // lists. Without this, a badly built original could match an equally bad copy.
    QCOMPARE(listPattern(original), QStringLiteral("•1 •1 - •1 12 12"));

    QTextDocument read;
    rtf_reader::readRtf(rtf_writer::toRtf(original), read);
    QCOMPARE(listPattern(read), listPattern(original));
}

// Thousands of paragraphs whose alignment, paragraph mark, runs, fonts, colours and lists all
// change come back as written, each format on its own paragraph and run.
void RtfTest::longDocumentSurvivesRoundTrip() {
    QTextDocument original;
    original.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    QTextCursor cursor(&original);
    const Qt::Alignment kinds[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                   Qt::AlignJustify};
    QTextList* bullets = nullptr;
    QTextList* numbers = nullptr;
    for (int i = 0; i < 3000; ++i) {
        // A new document already has one block, which the first pass uses. The loop therefore ends
        // with exactly 3000 paragraphs.
        if (i > 0) {
            QTextCharFormat mark;  // the size an empty paragraph keeps
            mark.setFontPointSize(8 + i % 5);
            // Passing a fresh block format keeps the new paragraph out of the previous one's list,
            // since list membership is stored in the block format. The mark sizes cycle through 8
            // to 12 points, for example 11 when i is 3.
            cursor.insertBlock(QTextBlockFormat(), mark);
        }
        QTextBlockFormat block;
        block.setAlignment(kinds[i % 4]);
        // This must come before the paragraph joins a list: setBlockFormat() replaces the whole
        // format, and with it any membership set earlier.
        cursor.setBlockFormat(block);
        // Two lists that run through the whole document, each item between other paragraphs.
        QTextList*& list = i % 10 == 1 ? bullets : numbers;
        // Paragraphs 1, 11, 21 and so on are bullets, and 6, 16, 26 and so on are numbers. The
        // variable is a reference to one of the two pointers, so assigning the list created on
        // first use is remembered for the later items. For other values of i it is bound but not
        // used.
        if (i % 10 == 1 || i % 10 == 6) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(i % 10 == 1 ? QTextListFormat::ListDisc
                                                     : QTextListFormat::ListDecimal);
        }
        // Paragraphs 3, 10, 17 and so on stay empty. They have no runs, so their only character
        // format is that of the paragraph mark.
        if (i % 7 == 3)
            continue;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontItalic(i % 2 == 0);
        QTextCharFormat coloured;
        // The components stay within 0 to 255 and change with every paragraph: i = 300 gives red
        // 44 and blue 211. After 256 paragraphs the colours repeat, so the same colour is needed
        // again far from its first use.
        coloured.setForeground(QColor(i % 256, 0, 255 - i % 256));
        coloured.setFontFamilies({i % 3 ? QStringLiteral("Arial") : QStringLiteral("Courier New")});
        // The explicit empty format keeps the size of the paragraph mark from passing into the
        // text.
        cursor.insertText(QStringLiteral("Абзац %1 ").arg(i), QTextCharFormat());
        cursor.insertText(QStringLiteral("жирный"), bold);
        cursor.insertText(QStringLiteral(" ☃ цвет"), coloured);
    }
    // Describes the format of each paragraph's mark. describeRuns() walks text fragments only, so
    // it would miss a wrong format on an empty paragraph.
    const auto marks = [](const QTextDocument& document) {
        QStringList described;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            described << describe(block.charFormat(), document.defaultFont());
        return described;
    };

    QTextDocument read;
    read.setDefaultFont(original.defaultFont());
    rtf_reader::readRtf(rtf_writer::toRtf(original), read);
    QCOMPARE(blockTexts(read), blockTexts(original));
    QCOMPARE(alignments(read), alignments(original));
    QCOMPARE(listPattern(read), listPattern(original));
    QCOMPARE(describeRuns(read), describeRuns(original));
    QCOMPARE(marks(read), marks(original));
}

// Text takes the fonts and colours its tables hold when it comes, even where a table comes
// only after some of the text.
void RtfTest::formatsFollowTablesDeclaredLate() {
    QTextDocument document;
    rtf_reader::readRtf(QByteArray("{\\rtf1\\f1\\cf1 before{\\fonttbl{\\f1 Arial;}}"
                                   "{\\colortbl;\\red255\\green0\\blue0;}after}"),
                        document);
    QCOMPARE(blockTexts(document), QStringList{QStringLiteral("beforeafter")});
    QStringList formats;
    for (const int position : {1, 7}) {
        QTextCursor at(&document);
        at.setPosition(position);
        formats << propertyValue(at.charFormat(), QStringLiteral("family")) + u' ' +
                       propertyValue(at.charFormat(), QStringLiteral("colour"));
    }
    QCOMPARE(formats, (QStringList{QStringLiteral(" auto"), QStringLiteral("Arial #ff0000")}));
}

void RtfTest::writerSpellsTextForWordProcessors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("code page declared") << QStringLiteral("x") << QByteArray("\\ansi\\ansicpg1251");
    QTest::addRow("fonts declared Cyrillic") << QStringLiteral("x") << QByteArray("\\fcharset204");
    QTest::addRow("one fallback byte declared") << QStringLiteral("x") << QByteArray("\\uc1");
    QTest::addRow("capital Zhe") << QStringLiteral("Ж") << QByteArray("\\'c6");
    QTest::addRow("small yo") << QStringLiteral("ё") << QByteArray("\\'b8");
    QTest::addRow("numero sign") << QStringLiteral("№") << QByteArray("\\'b9");
    QTest::addRow("snowman") << QStringLiteral("☃") << QByteArray("\\u9731?");
    QTest::addRow("e acute, not in CP1251") << QStringLiteral("é") << QByteArray("\\u233?");
    // RTF numbers are signed 16-bit values, so each half of the pair is written minus 65536 when
    // it is above 32767: 0xD83D is 55357 and becomes -10179, and 0xDE00 is 56832 and becomes
    // -8704. Each half carries its own fallback byte.
    QTest::addRow("surrogate pair as two signed units")
        << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::addRow("braces and backslash") << QStringLiteral("{\\}") << QByteArray("\\{\\\\\\}");
}

void RtfTest::writerSpellsTextForWordProcessors() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray rtf = rtf_writer::toRtf(document);
    // The whole output is the failure message, since a missing piece can only be judged in
    // context.
    QVERIFY2(rtf.contains(expected), rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1"));
}

void RtfTest::writeReportsDeviceErrors_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expectedError");  // empty: any non-empty message
    QTest::addRow("closed buffer") << "closed" << QString();
    QTest::addRow("file opened for reading") << "read-only" << QString();
    QTest::addRow("full disk") << "full" << QStringLiteral("No space left on device");
}

void RtfTest::writeReportsDeviceErrors() {
    QFETCH(QString, device);
    QFETCH(QString, expectedError);
    QTextDocument document;
    document.setPlainText(QStringLiteral("текст"));

    QBuffer closed;
    QTemporaryDir dir;
    QFile readOnly(dir.filePath(QStringLiteral("existing.rtf")));
    // The file is created by opening it for writing first, because opening a file that doesn't
    // exist for reading would fail. The device is then open but refuses writes.
    QVERIFY(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    FullDevice full;
    // The casts give the branches of the conditional a common type, as QBuffer and FullDevice
    // pointers don't convert to each other.
    QIODevice* target = device == u"closed" ? static_cast<QIODevice*>(&closed)
                        : device == u"full" ? static_cast<QIODevice*>(&full)
                                            : &readOnly;

    QString error;
    QVERIFY(!rtf_writer::writeRtf(document, *target, &error));
    QVERIFY(!error.isEmpty());
    if (!expectedError.isEmpty())
        QCOMPARE(error, expectedError);

    QBuffer open;
    QVERIFY(open.open(QIODevice::WriteOnly));
    // The failed write above left a message here. Clearing it lets the next checks show that a
    // successful write leaves the error empty and puts exactly the bytes of toRtf() on the device.
    error.clear();
    QVERIFY(rtf_writer::writeRtf(document, open, &error));
    QCOMPARE(error, QString());
    QCOMPARE(open.data(), rtf_writer::toRtf(document));
}

void RtfTest::writeFileReplacesOrReports() {
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText(QStringLiteral("новый текст"));
    const QString path = dir.filePath(QStringLiteral("Вариант.rtf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents that are longer than nothing");
    old.close();

    QString error;
    QVERIFY(rtf_writer::writeRtfFile(document, path, &error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // Comparing the whole file shows that nothing of the old contents remains before or after the
    // new text. The Cyrillic file name also has to survive the trip to the file system.
    QCOMPARE(old.readAll(), rtf_writer::toRtf(document));

    // Two folders on this path are missing. The writer has to report that and not create them, and
    // nothing may exist at the path afterwards.
    const QString missingFolder = dir.filePath(QStringLiteral("нет/такой/папки.rtf"));
    QVERIFY(!rtf_writer::writeRtfFile(document, missingFolder, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(missingFolder));
}

void RtfTest::readsWordProcessorFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("expectedAlignments");  // as alignments() shows them
    QTest::addColumn<QString>("lists");               // as listPattern() shows them
    QTest::addColumn<QStringList>("formats");         // "text|property|value"

    QTest::addRow("LibreOffice Writer")
        << QStringLiteral("libreoffice_writer.rtf")
        << QStringList{QStringLiteral("Контрольная работа"),
                       QStringLiteral("Вариант первый, важно."),
                       QStringLiteral("Первый вопрос"),
                       QStringLiteral("Второй вопрос"),
                       QStringLiteral("Ответ"),
                       QStringLiteral("Сайт: школа")}
        << QStringLiteral("cllllr") << QStringLiteral("- - •1 •1 12 -")
        << QStringList{QStringLiteral("Контрольная работа|bold|yes"),
                       QStringLiteral("Контрольная работа|size|16"),
                       QStringLiteral("Контрольная работа|family|Liberation Sans"),
                       QStringLiteral("Вариант|italic|no"),
                       QStringLiteral("первый|italic|yes"),
                       QStringLiteral("важно|colour|#ff0000"),
                       QStringLiteral("Вариант|colour|auto"),
                       QStringLiteral("школа|underline|yes"),
                       QStringLiteral("школа|colour|#0000ff"),
                       QStringLiteral("Сайт|size|12")};
    QTest::addRow("Word 2003") << QStringLiteral("word_2003.rtf")
                               << QStringList{QStringLiteral("Тест по физике"),
                                              QStringLiteral("Фамилия:\tИмя:"),
                                              QStringLiteral("Сила — это векторная величина"),
                                              QStringLiteral("Единица силы ≈ 1 Н"),
                                              QStringLiteral("ответ а"),
                                              QStringLiteral("ответ б"),
                                              QStringLiteral("Строка один") +
                                                  QChar(QChar::LineSeparator) +
                                                  QStringLiteral("строка два")}
                               << QStringLiteral("cjlllll") << QStringLiteral("- - 11 11 •2 •2 -")
                               << QStringList{QStringLiteral("Тест по физике|bold|yes"),
                                              QStringLiteral("Тест по физике|size|14"),
                                              QStringLiteral("Тест по физике|family|Arial"),
                                              QStringLiteral("Фамилия|family|Times New Roman"),
                                              QStringLiteral("Фамилия|bold|no"),
                                              QStringLiteral("ответ а|underline|yes"),
                                              QStringLiteral("ответ б|colour|#ff0000"),
                                              QStringLiteral("ответ б|underline|no"),
                                              QStringLiteral("два|italic|yes"),
                                              QStringLiteral("строка|italic|no")};
    QTest::addRow("WordPad") << QStringLiteral("wordpad.rtf")
                             << QStringList{QStringLiteral("Заголовок"),
                                            QStringLiteral("Обычный курсив и подчёркнутый, синий."),
                                            QStringLiteral("Пункт один"),
                                            QStringLiteral("Пункт два"),
                                            QStringLiteral("Справа"),
                                            QStringLiteral("Новый список")}
                             << QStringLiteral("clllrl") << QStringLiteral("- - •1 •1 - •2")
                             << QStringList{QStringLiteral("Заголовок|bold|yes"),
                                            QStringLiteral("Заголовок|size|14"),
                                            QStringLiteral("Заголовок|family|Calibri"),
                                            QStringLiteral("Обычный|bold|no"),
                                            QStringLiteral("Обычный|size|11"),
                                            QStringLiteral("курсив|italic|yes"),
                                            QStringLiteral("подчёркнутый|underline|yes"),
                                            QStringLiteral("синий|colour|#0000ff"),
                                            QStringLiteral("Пункт|size|11")};
    QTest::addRow("Western code page")
        << "western_cp1252.rtf"
        << QStringList{QStringLiteral("Café naïve “quoted”"),
                       QStringLiteral("Привет and ☃ € № \u00a0—\u00a0x"),
                       QStringLiteral("hidden text ‘ok’")}
        << "lll" << QStringLiteral("- - -")
        << QStringList{QStringLiteral("Café|family|Times New Roman"),
                       QStringLiteral("Привет|family|Arial")};
}

void RtfTest::readsWordProcessorFiles() {
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, expectedAlignments);
    QFETCH(QString, lists);
    QFETCH(QStringList, formats);
    const QByteArray rtf = fixture(file);
    QVERIFY2(!rtf.isEmpty(), qPrintable(file));

    QTextDocument document;
    rtf_reader::readRtf(rtf, document);
    QCOMPARE(blockTexts(document), paragraphs);
    QCOMPARE(alignments(document), expectedAlignments);
    QCOMPARE(listPattern(document), lists);
    for (const QString& expectation : formats) {
        const QStringList parts = expectation.split(u'|');
        // find() stops at the first match, so an expectation speaks about the first place its text
        // occurs. Case matters: in one sample "строка" must find the italic-free word in the
        // second line and not the capitalised "Строка" before it. The searched text has to lie
        // within one paragraph.
        const QTextCursor found = document.find(parts[0], 0, QTextDocument::FindCaseSensitively);
        QVERIFY2(!found.isNull(), qPrintable(expectation));
        // The loop starts one past the selection's start because charFormat() looks at the
        // character before the cursor. A match from 0 to 7 is checked at positions 1 to 7, so a
        // word that is only partly formatted fails.
        for (int position = found.selectionStart() + 1; position <= found.selectionEnd();
             ++position) {
            QTextCursor at(&document);
            at.setPosition(position);
            QCOMPARE(parts[0] + u'|' + parts[1] + u'|' + propertyValue(at.charFormat(), parts[1]),
                     expectation);
        }
    }
}

void RtfTest::damagedInputLoadsWhatItCan_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("paragraphs");
    const int deep = 100000;
    QTest::addRow("cut off in a word")
        << QByteArray("{\\rtf1\\ansi Hello \\b wor") << QStringList{QStringLiteral("Hello wor")};
    QTest::addRow("cut off in an escape")
        << QByteArray("{\\rtf1 abc\\'e") << QStringList{QStringLiteral("abc")};
    QTest::addRow("cut off after a backslash")
        << QByteArray("{\\rtf1 abc\\") << QStringList{QStringLiteral("abc")};
    QTest::addRow("cut off in a control word")
        << QByteArray("{\\rtf1 abc\\pa") << QStringList{QStringLiteral("abc")};
    QTest::addRow("cut off in the font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Ari") << QStringList{QStringLiteral("")};
    QTest::addRow("cut off in a skipped group")
        << QByteArray("{\\rtf1 a{\\*\\generator b") << QStringList{QStringLiteral("a")};
    QTest::addRow("closing braces missing")
        << QByteArray("{\\rtf1{\\b one\\par{\\i two")
        << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::addRow("stray closing braces")
        << QByteArray("{\\rtf1 one}} two}}") << QStringList{QStringLiteral("one two")};
    QTest::addRow("huge font size")
        << QByteArray("{\\rtf1\\fs99999999999 Big\\fs-99999999999 small}")
        << QStringList{QStringLiteral("Bigsmall")};
    QTest::addRow("huge Unicode values")
        << QByteArray("{\\rtf1 a\\u99999999999?b\\u-99999999999?c}")
        << QStringList{QStringLiteral("abc")};
    QTest::addRow("huge fallback count")
        << QByteArray("{\\rtf1 {\\uc99999999999\\u1046 lost\\par lost} kept}")
        << QStringList{QStringLiteral("Ж kept")};
    QTest::addRow("huge binary length")
        << QByteArray("{\\rtf1 A{\\pict\\bin99999999999 xyz}") << QStringList{QStringLiteral("A")};
    QTest::addRow("binary data that looks like RTF")
        << QByteArray("{\\rtf1 A{\\*\\shppict{\\pict\\bin5 {\\par}}B}")
        << QStringList{QStringLiteral("AB")};
    QTest::addRow("negative binary length")
        << QByteArray("{\\rtf1 A\\bin-5 B}") << QStringList{QStringLiteral("AB")};
    QTest::addRow("huge list numbers")
        << QByteArray(
               "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc99999999999}"
               "\\listid-99999999999}}\\ls99999999999\\ilvl99999999999 item\\par}")
        << QStringList{QStringLiteral("item")};
    QTest::addRow("colour and font out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red999;}\\cf99 a\\cf-3 b\\f77 c}")
        << QStringList{QStringLiteral("abc")};
    QTest::addRow("deep nesting") << QByteArray("{\\rtf1") + QByteArray(deep, '{') + "deep" +
                                         QByteArray(deep, '}') + "}"
                                  << QStringList{QStringLiteral("deep")};
    QTest::addRow("deep nesting never closed")
        << QByteArray("{\\rtf1") + QByteArray("{\\b ").repeated(deep) + "deep"
        << QStringList{QStringLiteral("deep")};
    QTest::addRow("very long control word")
        << QByteArray("{\\rtf1 a\\") + QByteArray(deep, 'x') + " b}"
        << QStringList{QStringLiteral("ab")};
    QTest::addRow("NUL and control bytes") << QByteArray(
                                                  "{\\rtf1 a\0b\x01\x1f"
                                                  "c}",
                                                  14)
                                           << QStringList{QStringLiteral("abc")};
    QTest::addRow("DEL") << QByteArray(
                                "{\\rtf1 a\x7f"
                                "b}")
                         << QStringList{QStringLiteral("ab")};
    QTest::addRow("the document's own frame marks")
        << QByteArray("{\\rtf1 a\\u64976?b\\u64977?c}") << QStringList{QStringLiteral("abc")};
    QTest::addRow("\\* before text")
        << QByteArray("{\\rtf1 a{\\* b}c}") << QStringList{QStringLiteral("ac")};
    QTest::addRow("broken hex escape")
        << QByteArray("{\\rtf1 a\\'zzb}") << QStringList{QStringLiteral("azzb")};
    QTest::addRow("not RTF at all")
        << QByteArray("just text") << QStringList{QStringLiteral("just text")};
    QTest::addRow("empty input") << QByteArray() << QStringList{QStringLiteral("")};
}

void RtfTest::damagedInputLoadsWhatItCan() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, paragraphs);
    QTextDocument document;
    rtf_reader::readRtf(rtf, document);
    QCOMPARE(blockTexts(document), paragraphs);
}

// Running out of memory keeps the paragraphs read so far and says so; any other fault is not
// taken for it and reaches the caller. The failing request is the group stack's growth to 512
// nested groups, after the first paragraph was read.
void RtfTest::failureWhileReading_data() {
    QTest::addColumn<FailingAllocation::Failure>("failure");
    QTest::addRow("out of memory") << FailingAllocation::Failure::OutOfMemory;
    QTest::addRow("other fault") << FailingAllocation::Failure::OtherFault;
}

void RtfTest::failureWhileReading() {
    QFETCH(FailingAllocation::Failure, failure);
    const QByteArray rtf =
        "{\\rtf1 before\\par " + QByteArray(500, '{') + "deep" + QByteArray(500, '}') + "}";
    QTextDocument document;
    document.setUndoRedoEnabled(true);
    QString message;
    bool otherFault = false;
    {
        FailingAllocation failing(sizeof(rtf_detail::GroupState) * 300, failure);
        try {
            rtf_reader::readRtf(rtf, document);
        } catch (const RunTimeError& error) {
            message = error.message();
        } catch (const std::logic_error&) {
            otherFault = true;
        }
        QVERIFY(FailingAllocation::failures() > 0);
    }
    if (failure == FailingAllocation::Failure::OutOfMemory) {
        QCOMPARE(message, QStringLiteral("Не хватает памяти, чтобы прочитать документ целиком: "
                                         "загружено только его начало."));
        QCOMPARE(blockTexts(document).value(0), QStringLiteral("before"));
        QVERIFY(document.isUndoRedoEnabled());
    } else {
        QVERIFY(otherFault);
        QVERIFY(message.isEmpty());
    }
}

// Whatever the reader makes of a file, the writer writes it so that reading it back gives the
// same document: the second write equals the first.
void RtfTest::secondWriteEqualsTheFirst_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addRow("DEL alone") << QByteArray("\x7f");
    QTest::addRow("DEL in text") << QByteArray(
        "{\\rtf1 a\x7f"
        "b\\par}");
    // The tab reaches the font name as a raw byte here and through a hex escape in the next row.
    // Either way the name has to settle on the first read, so that writing and reading it again
    // changes nothing.
    QTest::addRow("tab in a font name") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A\tB;}}\\f0 x}");
    QTest::addRow("escaped tab in a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A\\'09B;}}\\f0 x}");
}

void RtfTest::secondWriteEqualsTheFirst() {
    QFETCH(QByteArray, rtf);
    QTextDocument first;
    rtf_reader::readRtf(rtf, first);
    // The comparison starts from this output and not from the input, so the first read may drop or
    // repair things. From here on nothing may change, down to the byte.
    const QByteArray written = rtf_writer::toRtf(first);
    QTextDocument second;
    rtf_reader::readRtf(written, second);
    QCOMPARE(rtf_writer::toRtf(second), written);
}

// A file cut off or damaged at some byte still gives every paragraph that ended before it.
void RtfTest::paragraphsBeforeDamageSurvive() {
    QTextDocument original;
    original.setPlainText(QStringLiteral("Вопрос ☃ 1\nОтвет 😀 а\nОтвет б\nОтвет в"));
    QTextCursor cursor(&original);
    // The selection ends at the start of the third paragraph. The bold blue text therefore covers
    // two paragraphs, while the list, which takes whole paragraphs, includes the third as well.
    // The fourth stays plain, so the output mixes formats, list data and Unicode escapes.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(Qt::blue));
    cursor.mergeCharFormat(bold);
    cursor.createList(QTextListFormat::ListDisc);
    const QStringList paragraphs = blockTexts(original);
    const QByteArray rtf = rtf_writer::toRtf(original);

    QList<qsizetype> paragraphEnds;  // just past each "\par"
    // The lookahead rejects longer words that begin the same way, such as \pard, which resets a
    // paragraph and doesn't end one.
    static const QRegularExpression paragraphMark(QStringLiteral("\\\\par(?![a-z])"));
    // Latin-1 maps each byte to one character, so match positions in the string are also byte
    // offsets in the RTF.
    for (const auto& match : paragraphMark.globalMatch(QString::fromLatin1(rtf)))
        paragraphEnds << match.capturedEnd();
    // The rest of the test relies on this: with one mark per paragraph, the number of marks passed
    // equals the number of finished paragraphs.
    QCOMPARE(paragraphEnds.size(), paragraphs.size());
    // Counts the marks that end at or before the position and returns that many paragraphs from
    // the start. With marks ending at 100 and 200, position 150 gives the first paragraph only.
    const auto completedBefore = [&](qsizetype position) {
        return paragraphs.first(std::count_if(paragraphEnds.begin(), paragraphEnds.end(),
                                              [=](qsizetype end) { return end <= position; }));
    };

    // Tries every prefix, from no input at all to the complete text.
    for (qsizetype cut = 0; cut <= rtf.size(); ++cut) {
        QTextDocument read;
        rtf_reader::readRtf(rtf.first(cut), read);
        const QStringList texts = blockTexts(read);
        const QStringList expected = completedBefore(cut);
        // mid() accepts a count larger than the list, so a document with too few paragraphs fails
        // the check instead of hitting an assertion. Anything after the finished paragraphs, such
        // as half a paragraph, is ignored. The message is the cut position, which is enough to
        // repeat the case.
        QVERIFY2(texts.mid(0, expected.size()) == expected, qPrintable(QString::number(cut)));
    }

    // The seed is fixed, so a failing round fails again on the next run with the same standard
    // library.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<qsizetype> position(0, rtf.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = rtf;
        qsizetype first = rtf.size();
        // Three bytes are overwritten, possibly the same one twice or with the value it already
        // had. Only the earliest position counts, because everything before it is intact.
        for (int change = 0; change < 3; ++change) {
            const qsizetype at = position(random);
            damaged[at] = char(byte(random));
            first = std::min(first, at);
        }
        QTextDocument read;
        rtf_reader::readRtf(damaged, read);
        // The damaged byte may be the delimiter that ends a "\par" word.
        const QStringList expected = completedBefore(first - 1);
        // Percent encoding keeps the damaged bytes readable in the message, as they can hold any
        // value, NUL included.
        QVERIFY2(blockTexts(read).mid(0, expected.size()) == expected,
                 damaged.toPercentEncoding().constData());
    }
}

void RtfTest::recognisesRtf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rtf");
    QTest::addRow("RTF") << QByteArray("{\\rtf1\\ansi x}") << true;
    QTest::addRow("after white space") << QByteArray(" \r\n{\\rtf1 x}") << true;
    QTest::addRow("after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}") << true;
    // The brace alone isn't enough: without the backslash before rtf the bytes are ordinary text.
    QTest::addRow("plain text") << QByteArray("{rtf1 not quite}") << false;
    QTest::addRow("Cyrillic text") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void RtfTest::recognisesRtf() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rtf);
    QCOMPARE(rtf_reader::looksLikeRtf(bytes), rtf);
}

void RtfTest::plainTextDecodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("ASCII") << QByteArray("Question 1") << QStringLiteral("Question 1");
    QTest::addRow("UTF-8") << QByteArray(
                                  "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x98\x83")
                           << QStringLiteral("Привет ☃");
    // In UTF-8 the byte CF would need a continuation byte after it, and F0 isn't one. The bytes
    // are therefore not valid UTF-8 and are read as CP1251.
    QTest::addRow("CP1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\xA8")
                            << QStringLiteral("Привет №Ё");
    // D0 begins a two-byte UTF-8 character, but the input ends there. An unfinished character at
    // the end has to count as invalid UTF-8, or the last letter would be lost.
    QTest::addRow("CP1251 ending like a UTF-8 lead byte")
        << QByteArray("abc \xD0") << QStringLiteral("abc Р");
    // A lenient decoder would take these two bytes for a slash. UTF-8 forbids forms longer than
    // necessary, so they must be read as CP1251 letters.
    QTest::addRow("CP1251 that looks like an overlong UTF-8 form")
        << QByteArray("\xC0\xAF") << QStringLiteral("АЇ");
    // By the UTF-8 pattern these bytes would be U+D800, half of a surrogate pair, which UTF-8
    // doesn't allow. They are three CP1251 characters, the middle one a no-break space.
    QTest::addRow("CP1251 that looks like an encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("н\u00a0Ђ");
    QTest::addRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xD0\x96") << QStringLiteral("Ж");
    // FF FE announces the low byte first, so 16 04 is U+0416. The length is given because the last
    // byte is zero and would otherwise be taken for the end of the string.
    QTest::addRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFE\x16\x04\x0A\x00", 6) << QStringLiteral("Ж\n");
    QTest::addRow("Windows line breaks") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::addRow("old Mac line breaks") << QByteArray("a\rb") << QStringLiteral("a\nb");
    QTest::addRow("empty") << QByteArray() << QString();
}

void RtfTest::plainTextDecodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(plain_text_loader::decode(bytes), text);
}

// The generated main() creates the application object before any test runs, which the font
// handling needs. The .moc file has to be included below because a class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(RtfTest)
#include "tst_rtf.moc"
