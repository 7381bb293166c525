// SPDX-License-Identifier: GPL-3.0-or-later
// CP1251 text, short strings, integer conversion and fixed-record files.

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "core/system_error_text.h"
#include "file_size_limit.h"
#include "work_fixture.h"

// Pins down the lowest layer of the program: the CP1251 codec, length-prefixed strings, text to
// integer conversion, fixed-size record files and the wording of system errors. Slots ending in
// _data fill a table, and QtTest then runs the slot of the same base name once per row, fetching
// the columns by name. The file tests each work in a TempWork folder of their own and share no
// state, so the slots can run in any order. Failures are checked by the exact text of the
// RunTimeError, because that text is part of the behaviour being kept.
class TextAndRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codecRoundTripsEveryByte();
    void codecReplacesUnencodable_data();
    void codecReplacesUnencodable();
    void codecCharactersAtEveryPositionOfALongText_data();
    void codecCharactersAtEveryPositionOfALongText();
    void shortStringCutsAndKeepsLeftOvers();
    void strToInt_data();
    void strToInt();
    void missingAndEmptyFilesFailLikeTheRunTimeLibrary();
    void countIgnoresTrailingFragmentAndAppendOverwritesIt();
    void rewriteReplacesWholeFile();
    void failedWritesKeepTheFilesAndSayWhyInRussian();
    void systemErrorReasons_data();
    void systemErrorReasons();
};

void TextAndRecordsTest::codecRoundTripsEveryByte() {
    // Holds all 256 byte values, the zero byte included, so the codec has to go by the string's
    // length and not stop at a terminator.
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    // Starts as true so that the check below proves encode clears the flag when nothing was
    // replaced, and does not merely leave it alone.
    bool replaced = true;
    QCOMPARE(cp1251::encode(cp1251::decode(all), &replaced), all);
    QVERIFY(!replaced);
    // Each byte decodes to the same character wherever it stands among letters and ASCII.
    const std::string around = "\xC0\xC1\xE0\xFF\xF0\xD5 abc\xC2\xC3\xC4xyz\xEE\xEF\xCF\xDF";
    // Decodes each byte alone first, then puts it at each of the 21 places in the 20-byte
    // surroundings, from before the first byte to after the last. The two further copies of the
    // surroundings keep at least 40 bytes behind it, so a decoder that handles text in blocks
    // meets the byte inside a block as well as near an edge.
    for (int code = 0; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString single = cp1251::decode(byte);
        QCOMPARE(single.size(), 1);
        for (std::size_t offset = 0; offset <= around.size(); ++offset) {
            const std::string text = around.substr(0, offset) + byte + around + around;
            const QString decoded = cp1251::decode(text);
            QCOMPARE(decoded, cp1251::decode(around.substr(0, offset)) + single +
                                  cp1251::decode(around) + cp1251::decode(around));
            QCOMPARE(cp1251::encode(decoded), text);
        }
    }
    // The round trip alone would also pass with two wrong tables that undo each other, so one text
    // is compared with fixed bytes.
    QCOMPARE(cp1251::encode(QStringLiteral("Тест Ёё №")),
             std::string("\xD2\xE5\xF1\xF2 \xA8\xB8 \xB9"));
}

void TextAndRecordsTest::codecReplacesUnencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("CJK") << QStringLiteral("a中b") << QByteArray("a?b");
    // The emoji takes two UTF-16 units but must give one question mark: x😀y is four units long and
    // becomes the three bytes x?y.
    QTest::addRow("emoji is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::addRow("greek") << QStringLiteral("αβ") << QByteArray("??");
}

void TextAndRecordsTest::codecReplacesUnencodable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // Starts as false, the reverse of the round-trip test, so that encode has to raise the flag
    // itself.
    bool replaced = false;
    QCOMPARE(QByteArray::fromStdString(cp1251::encode(text, &replaced)), expected);
    QVERIFY(replaced);
    QVERIFY(!cp1251::canEncode(text));
}

// Each character between long runs of Cyrillic letters and ASCII, at every offset of a 16-unit
// block, so that no position of a text codes differently from the character on its own.
void TextAndRecordsTest::codecCharactersAtEveryPositionOfALongText_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("code");  // "?" for a character with no code
    const struct {
        const char* name;
        // A single UTF-16 unit rather than a character, so that half of a surrogate pair can stand
        // in the table on its own.
        char16_t unit;
        const char* code;
    } units[] = {
        {"DEL", 0x007F, "\x7F"},
        {"U+0080", 0x0080, "?"},
        {"U+0098", 0x0098, "\x98"},
        {"no-break space", 0x00A0, "\xA0"},
        {"section", 0x00A7, "\xA7"},
        {"y diaeresis", 0x00FF, "?"},
        {"U+0100", 0x0100, "?"},
        {"U+03FF", 0x03FF, "?"},
        {"U+0400", 0x0400, "?"},
        {"Ё", 0x0401, "\xA8"},
        {"Џ", 0x040F, "\x8F"},
        {"А", 0x0410, "\xC0"},
        {"я", 0x044F, "\xFF"},
        {"U+0450", 0x0450, "?"},
        {"ё", 0x0451, "\xB8"},
        {"Ґ", 0x0490, "\xA5"},
        {"ґ", 0x0491, "\xB4"},
        {"U+04FF", 0x04FF, "?"},
        {"U+0500", 0x0500, "?"},
        {"U+1FFF", 0x1FFF, "?"},
        {"U+2000", 0x2000, "?"},
        {"en dash", 0x2013, "\x96"},
        {"euro", 0x20AC, "\x88"},
        {"numero", 0x2116, "\xB9"},
        {"trade mark", 0x2122, "\x99"},
        {"U+212F", 0x212F, "?"},
        {"U+2130", 0x2130, "?"},
        {"lone high surrogate", 0xD83D, "?"},
        {"lone low surrogate", 0xDE00, "?"},
        {"U+FFFD", 0xFFFD, "?"},
    };
    // Each row becomes a string of exactly one unit. The code is read up to its terminator, so a
    // zero byte could not be listed this way.
    for (const auto& unit : units) {
        QTest::addRow("%s", unit.name) << QString(QChar(unit.unit)) << QByteArray(unit.code);
    }
    // Needs a row of its own because a pair does not fit the single unit of the table. Two units
    // go in and one question mark is expected, while each lone half in the table also gives one.
    QTest::addRow("surrogate pair") << QStringLiteral("😀") << QByteArray("?");
}

void TextAndRecordsTest::codecCharactersAtEveryPositionOfALongText() {
    QFETCH(QString, character);
    QFETCH(QByteArray, code);
    const QString letters =
        QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    const QString ascii = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");
    const QByteArray lettersCode = QByteArray::fromStdString(cp1251::encode(letters));
    QCOMPARE(lettersCode.size(), 64);
    // The 64 letters must take the consecutive codes from 0xC0 to 0xFF. The counter and the
    // encoded byte are both plain char, so they compare equal whether or not char is signed on the
    // platform.
    for (char byte = '\xC0'; const char encoded : lettersCode) {
        QCOMPARE(encoded, byte++);
    }
    // The table has no row for the question mark itself, so this code can only mean that the
    // character was replaced.
    const bool encodable = code != "?";
    // byteOf takes one UTF-16 unit, so the row with the surrogate pair is left out here and
    // checked only through encode.
    if (character.size() == 1) {
        // The cast to unsigned char matters where char is signed: the code 0xFF of я would
        // otherwise turn into -1, which is the answer for a unit with no code.
        QCOMPARE(cp1251::byteOf(character.at(0).unicode()),
                 encodable ? static_cast<unsigned char>(code.at(0)) : -1);
    }
    // Offsets 0 to 16 go once through a block of 16 and one step into the next. The second copy of
    // the character ends the text, which also covers whatever units are left over after the last
    // full block.
    for (int offset = 0; offset < 17; ++offset) {
        for (const QString& around : {letters, ascii}) {
            const QString text = around.left(offset) + character + around + character;
            const QByteArray aroundCode = QByteArray::fromStdString(cp1251::encode(around));
            bool replaced = false;
            // Cutting aroundCode at the same offset as the text works because every character of
            // the surroundings takes exactly one byte.
            QCOMPARE(QByteArray::fromStdString(cp1251::encode(text, &replaced)),
                     aroundCode.left(offset) + code + aroundCode + code);
            QCOMPARE(replaced, !encodable);
            QCOMPARE(cp1251::canEncode(text), encodable);
            // Only encodable rows can come back unchanged: a replaced character would decode as a
            // question mark.
            if (encodable) {
                const std::string bytes = cp1251::encode(text);
                QCOMPARE(cp1251::decode(bytes), text);
            }
        }
    }
}

void TextAndRecordsTest::shortStringCutsAndKeepsLeftOvers() {
    // One length byte followed by room for five characters, so the maximum of 5 passed below is
    // one less than the array size.
    char field[6] = {0, 'x', 'x', 'x', 'x', 'x'};
    short_string::write(field, 5, "abcdefgh");
    QCOMPARE(short_string::read(field, 5), std::string("abcde"));
    // Sets the length to 2 and overwrites two characters, which leaves the field as 2, Q, Z, c, d,
    // e. Record files made of such fields therefore carry old text along, and clearing the rest
    // would change their bytes.
    short_string::write(field, 5, "QZ");
    QCOMPARE(short_string::read(field, 5), std::string("QZ"));
    QCOMPARE(field[3], 'c');  // bytes after the text keep their old contents
    field[0] = 9;             // a length above the maximum reads as the maximum
    QCOMPARE(short_string::read(field, 5), std::string("QZcde"));
}

void TextAndRecordsTest::strToInt_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addRow("plain") << QByteArray("134") << true << 134;
    QTest::addRow("leading blanks and sign") << QByteArray("  -12") << true << -12;
    QTest::addRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as a difference because 2147483648 does not fit an int: negating that literal would
    // give a value of a wider type than the int column.
    QTest::addRow("smallest") << QByteArray("-2147483648") << true << (-2147483647 - 1);
    // One above the largest int must be refused and not wrap round. The zero in the invalid rows
    // is only a filler for the column, since a correct conversion throws before any value is
    // compared.
    QTest::addRow("too large") << QByteArray("2147483648") << false << 0;
    QTest::addRow("comma") << QByteArray(",13") << false << 0;
    QTest::addRow("point") << QByteArray(".13") << false << 0;
    QTest::addRow("letter") << QByteArray("1a") << false << 0;
    QTest::addRow("empty") << QByteArray("") << false << 0;
    QTest::addRow("trailing blank") << QByteArray("12 ") << false << 0;
}

void TextAndRecordsTest::strToInt() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        // The leading colons reach the global function; without them the name would mean this test
        // slot. An invalid text that wrongly converts to 0 passes this comparison but is caught by
        // the check of valid after it.
        QCOMPARE(::strToInt(text.toStdString()), value);
        QVERIFY(valid);
    } catch (const RunTimeError& error) {
        QVERIFY(!valid);
        // The message quotes the input as it came, blanks included: the text with a trailing blank
        // is reported as '12 ' and not as '12'.
        QCOMPARE(
            error.message(),
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    }
}

void TextAndRecordsTest::missingAndEmptyFilesFailLikeTheRunTimeLibrary() {
    TempWork work;
    // Returns an empty string when nothing was thrown, so an operation that wrongly succeeds fails
    // the comparison with the expected message.
    const auto messageOf = [](auto&& action) {
        try {
            action();
        } catch (const RunTimeError& error) {
            return error.message();
        }
        return QString();
    };
    const QString missing = work.file(QStringLiteral("none.dat"));
    // The call gets the full path, yet the message must hold the bare file name.
    QCOMPARE(messageOf([&] { record_file::count(missing, 4); }),
             QStringLiteral("File not found: none.dat"));
    QCOMPARE(messageOf([&] { record_file::readAll(missing, 4); }),
             QStringLiteral("File not found: none.dat"));
    // append needs a file that is already there; unlike rewrite, it must not create one.
    QCOMPARE(messageOf([&] { record_file::append(missing, 4, {QByteArray(4, 'a')}); }),
             QStringLiteral("File not found: none.dat"));
    QVERIFY(!QFile::exists(missing));  // reading never creates a file
    // Asking for a first record of 256 bytes that is not there has a message of its own, distinct
    // from that of a missing file. This test never writes fat.dat, so it relies on what the
    // fixture lays in the folder.
    QCOMPARE(messageOf([&] { record_file::readFirst(work.file(QStringLiteral("fat.dat")), 256); }),
             QStringLiteral("Read beyond end of file"));
}

void TextAndRecordsTest::countIgnoresTrailingFragmentAndAppendOverwritesIt() {
    TempWork work;
    const QString path = work.file(QStringLiteral("r.dat"));
    work.writeBytes(QStringLiteral("r.dat"), QByteArray("aaaabbbbcc"));
    // Ten bytes in records of four make two whole records and two bytes over, and only whole
    // records count.
    QCOMPARE(record_file::count(path, 4), 2);
    QCOMPARE(record_file::readAll(path, 4).size(), std::size_t(2));
    // The new record goes to byte 8, just after the last whole record, and so covers the fragment.
    // Adding it at byte 10 would shift it and every later record off the record grid.
    record_file::append(path, 4, {QByteArray("dddd")});
    QCOMPARE(work.bytes(QStringLiteral("r.dat")), QByteArray("aaaabbbbdddd"));
    // Records are numbered from zero, so number 1 is bytes 4 to 7.
    QCOMPARE(record_file::readAt(path, 4, 1), QByteArray("bbbb"));
}

void TextAndRecordsTest::rewriteReplacesWholeFile() {
    TempWork work;
    const QString path = work.file(QStringLiteral("r.dat"));
    work.writeBytes(QStringLiteral("r.dat"), QByteArray("old contents that are long"));
    // Four bytes replace twenty-six. If the file were written over without being shortened, the
    // tail of the old contents would remain behind them.
    record_file::rewrite(path, {QByteArray("ab"), QByteArray("cd")});
    QCOMPARE(work.bytes(QStringLiteral("r.dat")), QByteArray("abcd"));
    // A folder that cannot hold the file leaves the error for the handler to report.
    QVERIFY_THROWS_EXCEPTION(RunTimeError,
                             record_file::rewrite(work.file(QStringLiteral("no/such/x.dat")), {}));
}

// At the file size limit (as on a full disk) a rewrite keeps the old file and leaves no temporary
// file, an append leaves no fragment, and both name the file and the reason.
void TextAndRecordsTest::failedWritesKeepTheFilesAndSayWhyInRussian() {
    TempWork work;
    const QString path = work.file(QStringLiteral("r.dat"));
    work.writeBytes(QStringLiteral("r.dat"), QByteArray("aaaabbbb"));
    // Taken before the limit is set, so that a leftover temporary file shows up as an extra name
    // at the end.
    const QStringList filesBefore = QDir(work.folder.path()).entryList(QDir::Files);
    const QString expected = QStringLiteral("Не удалось записать файл r.dat: файл слишком велик");
    const auto messageOf = [](auto write) {
        try {
            write();
        } catch (const RunTimeError& error) {
            return error.message();
        }
        return QString();
    };
    {
        // The block ends the limit before the folder is examined. Ten bytes leave room for the
        // eight that r.dat holds and for half of a four-byte record, so the append fails after
        // part of it could be written.
        const FileSizeLimit limit(10);
        QCOMPARE(messageOf([&] { record_file::rewrite(path, {QByteArray(12, 'x')}); }), expected);
        QCOMPARE(messageOf([&] { record_file::append(path, 4, {QByteArray("cccc")}); }), expected);
        // The first file fits under the limit and the second does not. The group must fail as a
        // whole: small.dat may not appear in the folder although its own write had room.
        QCOMPARE(messageOf([&] {
                     whole_file::rewriteAll({{work.file(QStringLiteral("small.dat")), "s"},
                                             {path, QByteArray(12, 'x')}});
                 }),
                 expected);
    }
    QCOMPARE(work.bytes(QStringLiteral("r.dat")), QByteArray("aaaabbbb"));
    QCOMPARE(QDir(work.folder.path()).entryList(QDir::Files), filesBefore);
}

void TextAndRecordsTest::systemErrorReasons_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addRow("full disk") << ENOSPC << QStringLiteral("на диске не осталось места");
    QTest::addRow("full quota") << EDQUOT << QStringLiteral("исчерпана квота на диске");
    QTest::addRow("no permission") << EACCES << QStringLiteral("нет прав на запись");
    QTest::addRow("read-only disk") << EROFS << QStringLiteral("диск доступен только для чтения");
    QTest::addRow("input/output error") << EIO << QStringLiteral("ошибка ввода-вывода");
    // A code without a Russian text of its own falls back to strerror. The expected text is asked
    // for at run time because its wording depends on the system and its language.
    QTest::addRow("any other: the system's text")
        << EMLINK << QString::fromLocal8Bit(std::strerror(EMLINK));
}

void TextAndRecordsTest::systemErrorReasons() {
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(system_error_text::reason(code), reason);
}

QTEST_GUILESS_MAIN(TextAndRecordsTest)
#include "tst_text_and_records.moc"
