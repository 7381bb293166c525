// Saving the test text into the bank and loading it back for correction.

#include <QtTest>

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "platform/run_time_error.h"
#include "work_fixture.h"

namespace {

// Seven lines of a correct block, numbered so every block differs.
QStringList block(int n, const QString& code = QStringLiteral("2"),
                  const QString& picture = QStringLiteral("n")) {
    const QString s = QString::number(n);
    return {QStringLiteral("Вопрос ") + s,
            QStringLiteral("a") + s,
            QStringLiteral("b") + s,
            QStringLiteral("c") + s,
            QStringLiteral("d") + s,
            code,
            picture};
}

QStringList blocks(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines += block(i);
    }
    return lines;
}

}  // namespace

class TestTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void emptyTextWritesNothing();
    void conversionErrorKeepsEarlierBlocksAndLineCount();
    void reportsCutAndReplacedLines();
    void trailingLineBreakDoesNotCount();
    void loadGivesBackWhatWasSaved();
};

void TestTextTest::save_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("faulty");
    QTest::addColumn<bool>("pastFirst");

    QTest::addRow("two blocks") << blocks(2) << 2 << false << true;
    QTest::addRow("one block") << blocks(1) << 1 << false << false;
    QStringList emptyAnswer = blocks(3);
    emptyAnswer[7 + 4] = QString();
    QTest::addRow("second block lacks its fourth answer") << emptyAnswer << 1 << true << true;
    QStringList extraLine = blocks(2);
    extraLine << QStringLiteral("lonely");
    QTest::addRow("incomplete last block") << extraLine << 2 << true << true;
    QTest::addRow("code line of spaces passes")
        << block(1, QStringLiteral("   ")) << 1 << false << false;
    QTest::addRow("picture line of spaces fails")
        << block(1, QStringLiteral("1"), QStringLiteral("  ")) << 0 << true << false;
    QStringList blankLine = blocks(2);
    blankLine.insert(6, QString());
    QTest::addRow("blank line shifts the blocks") << blankLine << 0 << true << false;
    QStringList spaceAnswer = blocks(1);
    spaceAnswer[2] = QStringLiteral(" ");
    QTest::addRow("a single space is a character") << spaceAnswer << 1 << false << false;
}

void TestTextTest::save() {
    QFETCH(QStringList, lines);
    QFETCH(int, saved);
    QFETCH(bool, faulty);
    QFETCH(bool, pastFirst);
    TempWork work;
    work.writeQuestionCount(5);

    const auto outcome = test_text::save(work.folder, lines);
    QCOMPARE(outcome.savedQuestions, saved);
    QCOMPARE(outcome.faultyBlock, faulty);
    QCOMPARE(outcome.pastFirstBlock, pastFirst);
    QVERIFY(!outcome.emptyText);
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), saved);
    QCOMPARE(question_bank::readLineCount(work.folder), int(lines.size()));
}

void TestTextTest::emptyTextWritesNothing() {
    TempWork work;
    work.writeQuestionCount(3);
    question_bank::writeLineCount(work.folder, 21);
    const QByteArray bankBefore = work.bytes(QStringLiteral("danye.dat"));

    const auto outcome = test_text::save(work.folder, test_text::splitLines(QString()));
    QVERIFY(outcome.emptyText);
    QVERIFY(outcome.faultyBlock);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bankBefore);
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
}

void TestTextTest::conversionErrorKeepsEarlierBlocksAndLineCount() {
    TempWork work;
    work.writeQuestionCount(5);
    QStringList lines = blocks(3);
    lines[7 + 5] = QStringLiteral("1,3");
    try {
        test_text::save(work.folder, lines);
        QFAIL("the save should stop at the conversion error");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("',13' is not a valid integer value"));
    }
    const auto records = question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records[0].question, std::string("\xC2\xEE\xEF\xF0\xEE\xF1 1"));
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
}

void TestTextTest::reportsCutAndReplacedLines() {
    TempWork work;
    QStringList lines = blocks(2);
    lines[0] = QString(300, QLatin1Char('q'));       // line 1 cut to 255
    lines[7 + 2] = QStringLiteral("ответ 中");       // line 10 has a character with no code
    lines[7 + 6] = QString(35, QLatin1Char('p'));    // line 14: picture name cut to 30
    lines[6] = QStringLiteral("  pic.bmp comment");  // a second word is no alteration
    const auto outcome = test_text::save(work.folder, lines);
    QCOMPARE(outcome.alteredLines, (std::vector<int>{1, 10, 14}));

    const auto records = question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(records[0].question.size(), std::size_t(255));
    QCOMPARE(records[0].pictureName, std::string("pic.bmp"));
    QCOMPARE(records[1].answer2, std::string("\xEE\xF2\xE2\xE5\xF2 ?"));
    QCOMPARE(records[1].pictureName, std::string(30, 'p'));
    const QString message = test_text::alteredLinesMessage(outcome.alteredLines);
    QVERIFY(message.endsWith(QStringLiteral("1, 10, 14")));
    QVERIFY(test_text::alteredLinesMessage({}).isEmpty());
}

void TestTextTest::trailingLineBreakDoesNotCount() {
    const QString text = blocks(2).join(QLatin1Char('\n'));
    QCOMPARE(test_text::splitLines(text).size(), 14);
    QCOMPARE(test_text::splitLines(text + QLatin1Char('\n')).size(), 14);
    QCOMPARE(test_text::splitLines(text + QStringLiteral("\n\n")).size(), 15);
    QCOMPARE(test_text::splitLines(QString()).size(), 0);
}

void TestTextTest::loadGivesBackWhatWasSaved() {
    TempWork work;
    QStringList lines = blocks(3);
    lines[5] = QStringLiteral("431");
    lines[6] = QStringLiteral("  brusok.bmp   ");
    test_text::save(work.folder, lines);
    const QByteArray firstSave = work.bytes(QStringLiteral("danye.dat"));

    const QStringList loaded = test_text::load(work.folder);
    QCOMPARE(loaded.size(), 21);
    QCOMPARE(loaded[5], QStringLiteral("134"));
    QCOMPARE(loaded[6], QStringLiteral("brusok.bmp"));
    QCOMPARE(loaded[7], QStringLiteral("Вопрос 2"));
    test_text::save(work.folder, loaded);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), firstSave);

    work.writeQuestions({});
    QVERIFY(test_text::load(work.folder).isEmpty());
}

QTEST_GUILESS_MAIN(TestTextTest)
#include "tst_test_text.moc"
