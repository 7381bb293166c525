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

class TextAndRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codecRoundTripsEveryByte();
    void codecReplacesUnencodable_data();
    void codecReplacesUnencodable();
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
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    bool replaced = true;
    QCOMPARE(cp1251::encode(cp1251::decode(all), &replaced), all);
    QVERIFY(!replaced);
    QCOMPARE(cp1251::encode(QStringLiteral("Тест Ёё №")),
             std::string("\xD2\xE5\xF1\xF2 \xA8\xB8 \xB9"));
}

void TextAndRecordsTest::codecReplacesUnencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("CJK") << QStringLiteral("a中b") << QByteArray("a?b");
    QTest::addRow("emoji is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::addRow("greek") << QStringLiteral("αβ") << QByteArray("??");
}

void TextAndRecordsTest::codecReplacesUnencodable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    bool replaced = false;
    QCOMPARE(QByteArray::fromStdString(cp1251::encode(text, &replaced)), expected);
    QVERIFY(replaced);
    QVERIFY(!cp1251::canEncode(text));
}

void TextAndRecordsTest::shortStringCutsAndKeepsLeftOvers() {
    char field[6] = {0, 'x', 'x', 'x', 'x', 'x'};
    short_string::write(field, 5, "abcdefgh");
    QCOMPARE(short_string::read(field, 5), std::string("abcde"));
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
    QTest::addRow("smallest") << QByteArray("-2147483648") << true << (-2147483647 - 1);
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
        QCOMPARE(::strToInt(text.toStdString()), value);
        QVERIFY(valid);
    } catch (const RunTimeError& error) {
        QVERIFY(!valid);
        QCOMPARE(
            error.message(),
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    }
}

void TextAndRecordsTest::missingAndEmptyFilesFailLikeTheRunTimeLibrary() {
    TempWork work;
    const auto messageOf = [](auto&& action) {
        try {
            action();
        } catch (const RunTimeError& error) {
            return error.message();
        }
        return QString();
    };
    const QString missing = work.file(QStringLiteral("none.dat"));
    QCOMPARE(messageOf([&] { record_file::count(missing, 4); }), QStringLiteral("File not found"));
    QCOMPARE(messageOf([&] { record_file::readAll(missing, 4); }),
             QStringLiteral("File not found"));
    QCOMPARE(messageOf([&] { record_file::append(missing, 4, {QByteArray(4, 'a')}); }),
             QStringLiteral("File not found"));
    QVERIFY(!QFile::exists(missing));  // reading never creates a file
    QCOMPARE(messageOf([&] { record_file::readFirst(work.file(QStringLiteral("fat.dat")), 256); }),
             QStringLiteral("Read beyond end of file"));
}

void TextAndRecordsTest::countIgnoresTrailingFragmentAndAppendOverwritesIt() {
    TempWork work;
    const QString path = work.file(QStringLiteral("r.dat"));
    work.writeBytes(QStringLiteral("r.dat"), QByteArray("aaaabbbbcc"));
    QCOMPARE(record_file::count(path, 4), 2);
    QCOMPARE(record_file::readAll(path, 4).size(), std::size_t(2));
    record_file::append(path, 4, {QByteArray("dddd")});
    QCOMPARE(work.bytes(QStringLiteral("r.dat")), QByteArray("aaaabbbbdddd"));
    QCOMPARE(record_file::readAt(path, 4, 1), QByteArray("bbbb"));
}

void TextAndRecordsTest::rewriteReplacesWholeFile() {
    TempWork work;
    const QString path = work.file(QStringLiteral("r.dat"));
    work.writeBytes(QStringLiteral("r.dat"), QByteArray("old contents that are long"));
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
        const FileSizeLimit limit(10);
        QCOMPARE(messageOf([&] { record_file::rewrite(path, {QByteArray(12, 'x')}); }), expected);
        QCOMPARE(messageOf([&] { record_file::append(path, 4, {QByteArray("cccc")}); }), expected);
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
