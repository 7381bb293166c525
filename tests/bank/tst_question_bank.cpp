// SPDX-License-Identifier: GPL-3.0-or-later
// Question records, answer codes and picture names, and the bank files.

#include <QtTest>

#include "bank/answer_code.h"
#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "core/run_time_error.h"
#include "work_fixture.h"

// Pins down the byte format of the question bank and the rules that turn typed lines into stored
// values. Record tests build the expected bytes by hand and check encode, decode and in-place
// encoding against them, so a symmetrical mistake in both directions would still show. The two
// data-driven tests feed lines to the answer code and picture name conversions. The file tests
// work in a fresh TempWork folder, where danye.dat holds the records back to back and kv.dat a
// single integer.
class QuestionBankTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordLayoutIsByteExact();
    void recordCutsOverLongTexts();
    void recordOverwritesEveryByteOfItsPlace();
    void answerCode_data();
    void answerCode();
    void pictureName_data();
    void pictureName();
    void bankCountsWholeRecordsOnly();
    void lineCountIsOneLittleEndianInteger();
};

void QuestionBankTest::recordLayoutIsByteExact() {
    // Gives nearly every field its own value, so that swapped fields would show; answer2 stays
    // empty to cover a text of length zero.
    QuestionRecord record{.question = "Q?",
                          .answer1 = "a1",
                          .answer2 = "",
                          .answer3 = "\xC4\xE0",  // Да
                          .answer4 = "d",
                          .answerCode = 134,
                          .pictureName = "brusok.bmp"};

    // Five text slots of 256 bytes start at 0, 256, 512, 768 and 1024, each a length byte followed
    // by up to 255 characters. The code follows at 1280 and the picture name at 1284. Starting
    // from zeros means that unused bytes, answer2's whole slot included, must be written as zero.
    QByteArray expected(1316, '\0');
    expected.replace(0, 3, QByteArray("\x02Q?", 3));
    // The literal is split because a hex escape takes in every hex digit after it: "\x02a1" would
    // be read as one escape, not as a length and the text a1. The same holds for the d and the b
    // below.
    expected.replace(256, 3,
                     QByteArray("\x02"
                                "a1",
                                3));
    expected.replace(768, 3, QByteArray("\x02\xC4\xE0", 3));
    expected.replace(1024, 2,
                     QByteArray("\x01"
                                "d",
                                2));
    // 134 is 0x86, stored low byte first. The explicit length keeps the zero bytes, at which a
    // plain C string would end.
    expected.replace(1280, 4, QByteArray("\x86\x00\x00\x00", 4));
    expected.replace(1284, 11,
                     QByteArray("\x0A"
                                "brusok.bmp",
                                11));

    const QByteArray encoded = record.encode();
    QCOMPARE(encoded.size(), 1316);
    QCOMPARE(encoded, expected);
    QCOMPARE(QuestionRecord::decode(expected), record);

    // Bytes after a text are not significant when reading.
    QByteArray withLeftOvers = expected;
    // The question has length 2 and fills bytes 1 and 2, so byte 3 is already past its end. The
    // picture name has length 10 and fills 1285 to 1294, so byte 1300 is past it too.
    withLeftOvers[3] = 'z';
    withLeftOvers[1300] = 'z';
    QCOMPARE(QuestionRecord::decode(withLeftOvers), record);
    // A negative code is stored in two's complement.
    record.answerCode = -2;
    // -2 is 0xFFFFFFFE as 32 bits, hence FE first.
    QCOMPARE(record.encode().mid(1280, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
}

void QuestionBankTest::recordCutsOverLongTexts() {
    QuestionRecord record;
    // 300 characters do not fit a length byte, whose highest value is 255; the picture name has a
    // lower limit of 30. Both are cut silently, without an error.
    record.question = std::string(300, 'q');
    record.pictureName = std::string(35, 'p');
    const QuestionRecord back = QuestionRecord::decode(record.encode());
    QCOMPARE(back.question, std::string(255, 'q'));
    QCOMPARE(back.pictureName, std::string(30, 'p'));
}

// A record encoded in place over old bytes leaves none of them, even after full-length fields.
void QuestionBankTest::recordOverwritesEveryByteOfItsPlace() {
    QuestionRecord record{.question = "Q",
                          .answer1 = std::string(255, 'a'),
                          .answer2 = "",
                          .answer3 = "c",
                          .answer4 = std::string(300, 'd'),
                          .answerCode = 1234,
                          .pictureName = std::string(30, 'p')};
    // The filler w occurs in no field, so a single w left inside the record proves that a byte was
    // skipped. The extra byte at each end shows whether encodeInto writes outside its kSize bytes.
    QByteArray place(QuestionRecord::kSize + 2, 'w');
    record.encodeInto(place.data() + 1);
    QCOMPARE(place.front(), 'w');
    QCOMPARE(place.back(), 'w');
    const QByteArray encoded = place.mid(1, QuestionRecord::kSize);
    QCOMPARE(encoded, record.encode());
    QCOMPARE(encoded.count('w'), 0);
    // encodeInto stored only 255 of the 300 characters, so the record is cut likewise before it is
    // compared with the decoded one.
    record.answer4.resize(255);
    QCOMPARE(QuestionRecord::decode(encoded), record);
    // Stored as one buffer, the records of a bank read back one by one.
    TempWork work;
    const QString path = question_bank::bankPath(work.folder);
    // The default record at the end checks that an empty question still takes its full place in
    // the file.
    const std::vector<QuestionRecord> records = {record, sampleQuestion(7), QuestionRecord{}};
    question_bank::writeQuestions(path, records);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")),
             records[0].encode() + records[1].encode() + records[2].encode());
    QCOMPARE(question_bank::readQuestions(path), records);
}

void QuestionBankTest::answerCode_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("code");
    // Rows with a failing word expect an exception, and their code column is not looked at.
    QTest::addColumn<QByteArray>("failingWord");  // empty: no error
    QTest::addRow("sorted") << QByteArray("134") << 134 << QByteArray();
    // The digits are sorted before conversion, so the order in which they are typed does not
    // matter.
    QTest::addRow("unsorted") << QByteArray("431") << 134 << QByteArray();
    QTest::addRow("one digit") << QByteArray("4") << 4 << QByteArray();
    QTest::addRow("first word only") << QByteArray("1 3") << 1 << QByteArray();
    QTest::addRow("leading spaces") << QByteArray("   13") << 13 << QByteArray();
    QTest::addRow("single letter") << QByteArray("a") << 0 << QByteArray();
    QTest::addRow("spaces only") << QByteArray("    ") << 0 << QByteArray();
    QTest::addRow("empty") << QByteArray("") << 0 << QByteArray();
    QTest::addRow("repeated digits") << QByteArray("113") << 113 << QByteArray();
    // Digits are not checked against the four answers; 5 passes through as it is.
    QTest::addRow("digit out of range") << QByteArray("5") << 5 << QByteArray();
    // The error quotes the word after sorting. The comma has a lower character code than the
    // digits, so 1,3 turns into ,13; the point and the tab below move to the front the same way.
    QTest::addRow("comma") << QByteArray("1,3") << 0 << QByteArray(",13");
    QTest::addRow("trailing point") << QByteArray("13.") << 0 << QByteArray(".13");
    QTest::addRow("tab is part of the word") << QByteArray("1\t3") << 0 << QByteArray("\t13");
    // Eleven nines exceed a 32-bit integer, which gives the same error as a wrong character.
    QTest::addRow("too many digits") << QByteArray("99999999999") << 0 << QByteArray("99999999999");
}

void QuestionBankTest::answerCode() {
    QFETCH(QByteArray, line);
    QFETCH(int, code);
    QFETCH(QByteArray, failingWord);
    if (failingWord.isEmpty()) {
        QCOMPARE(answer_code::fromLine(line.toStdString()), code);
        return;
    }
    try {
        answer_code::fromLine(line.toStdString());
        // Reached only if nothing was thrown; without it a conversion that wrongly succeeds would
        // pass the test.
        QFAIL("the conversion should fail");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value")
                                      .arg(QString::fromLatin1(failingWord)));
    }
}

void QuestionBankTest::pictureName_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addRow("none") << QByteArray("n") << QByteArray("n");
    QTest::addRow("second word dropped")
        << QByteArray("  brusok.bmp second") << QByteArray("brusok.bmp");
    QTest::addRow("35 characters") << QByteArray(35, 'x') << QByteArray(30, 'x');
    // 28 letters, two spaces and zz make 32 characters. The name ends at the first space, so
    // neither the spaces nor zz are kept, though the limit of 30 is not yet reached.
    QTest::addRow("blank within the first 30")
        << QByteArray(28, 'y') + "  zz" << QByteArray(28, 'y');
    QTest::addRow("spaces only") << QByteArray("   ") << QByteArray();
}

void QuestionBankTest::pictureName() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray::fromStdString(answer_code::pictureNameFromLine(line.toStdString())), name);
}

void QuestionBankTest::bankCountsWholeRecordsOnly() {
    TempWork work;
    work.writeQuestionCount(2);
    QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    // Two records take 2 * 1316 = 2632 bytes, so this one byte is a fragment of a third.
    bank.append('x');  // 2633 bytes
    work.writeBytes(QStringLiteral("danye.dat"), bank);
    const QString path = question_bank::bankPath(work.folder);
    QCOMPARE(question_bank::countQuestions(path), 2);
    // Appending has to start at byte 2632, over the fragment. Written after it, the third record
    // would be shifted by one byte and would not read back equal.
    question_bank::appendQuestions(path, {sampleQuestion(3)});
    const auto records = question_bank::readQuestions(path);
    QCOMPARE(records.size(), std::size_t(3));
    QCOMPARE(records[2], sampleQuestion(3));
    // The argument is a number of questions: a bank with one is refused, a bank with two accepted.
    QVERIFY(!question_bank::isUsable(1));
    QVERIFY(question_bank::isUsable(2));
}

void QuestionBankTest::lineCountIsOneLittleEndianInteger() {
    TempWork work;
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), QByteArray(4, '\0'));
    question_bank::writeLineCount(work.folder, 260);
    // 260 is 0x0104: the low byte 04 comes first, then 01.
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), QByteArray("\x04\x01\x00\x00", 4));
    QCOMPARE(question_bank::readLineCount(work.folder), 260);
}

QTEST_GUILESS_MAIN(QuestionBankTest)
#include "tst_question_bank.moc"
