// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the test text into the bank and loading it back for correction.

#include <QDir>
#include <QtTest>

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "file_size_limit.h"
#include "work_fixture.h"

namespace {

// Seven lines of a correct block, numbered so every block differs.
QStringList block(int n, const QString& code = QStringLiteral("2"),
                  const QString& picture = QStringLiteral("n")) {
    // A block is the question, four answers, the correct answer numbers and the picture name, in
    // this order. Line k of block b therefore has index 7 * (b - 1) + k - 1 in a list of blocks,
    // which is how the tests below pick the line they alter.
    const QString s = QString::number(n);
    return {QStringLiteral("Вопрос ") + s,
            QStringLiteral("a") + s,
            QStringLiteral("b") + s,
            QStringLiteral("c") + s,
            QStringLiteral("d") + s,
            code,
            picture};
}

// Block n with the given answer lines (2 to 5) replaced by the missing-answer line.
QStringList lacking(int n, std::initializer_list<int> answerLines,
                    const QString& code = QStringLiteral("2")) {
    QStringList lines = block(n, code);
    for (const int line : answerLines) {
        lines[line - 1] = test_text::kMissingAnswer;
    }
    return lines;
}

// Blocks are numbered from 1 and follow each other without separators, so the result has 7 * count
// lines.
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
    void faultyTextWritesNothing_data();
    void faultyTextWritesNothing();
    void faultMessageNamesQuestionLineAndWhatBelongsThere();
    void emptyTextWritesNothing();
    void failedWriteChangesNeitherFile();
    void reportsCutAndReplacedLines();
    void blankLinesAtTheEndDoNotCount();
    void loadGivesBackWhatWasSaved();
    void loadReadsEveryRecordsOwnFields();
    void missingAnswersKeepTheirPlaces();
    void fourAnswerTextIsWrittenAsAlways();
};

void TestTextTest::save_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("pastFirst");

    // pastFirst is expected only when the text goes on after its first seven lines.
    QTest::addRow("two blocks") << blocks(2) << 2 << true;
    QTest::addRow("one block") << blocks(1) << 1 << false;
    // A code line of spaces is not treated as empty; the conversion turns it into code 0, so the
    // block is saved.
    QTest::addRow("code line of spaces passes") << block(1, QStringLiteral("   ")) << 1 << false;
    QStringList spaceAnswer = blocks(1);
    // Index 2 is the second answer. One space is enough for a line to count as filled in.
    spaceAnswer[2] = QStringLiteral(" ");
    QTest::addRow("a single space is a character") << spaceAnswer << 1 << false;
}

void TestTextTest::save() {
    QFETCH(QStringList, lines);
    QFETCH(int, saved);
    QFETCH(bool, pastFirst);
    TempWork work;
    // Five questions are more than any row saves. If save appended, or left old records behind the
    // new ones, the count below would be too high.
    work.writeQuestionCount(5);

    const auto outcome = test_text::save(work.folder, lines);
    QVERIFY(outcome.saved());
    QCOMPARE(outcome.savedQuestions, saved);
    QCOMPARE(outcome.pastFirstBlock, pastFirst);
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), saved);
    // kv.dat counts lines of text, not questions: two blocks store 14.
    QCOMPARE(question_bank::readLineCount(work.folder), int(lines.size()));
}

void TestTextTest::faultyTextWritesNothing_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("lineInBlock");
    QTest::addColumn<int>("textLine");
    QTest::addColumn<test_text::LineProblem>("problem");
    using test_text::LineProblem;

    QStringList emptyAnswer = blocks(3);
    emptyAnswer[7 + 4] = QString();
    QTest::addRow("second block lacks its fourth answer")
        << emptyAnswer << 2 << 5 << 12 << LineProblem::Empty;
    QStringList extraLine = blocks(2);
    extraLine << QStringLiteral("lonely");
    QTest::addRow("incomplete last block") << extraLine << 3 << 2 << 16 << LineProblem::Missing;
    QTest::addRow("picture line of spaces") << block(1, QStringLiteral("1"), QStringLiteral("  "))
                                            << 1 << 7 << 7 << LineProblem::NoPictureName;
    QStringList blankLine = blocks(2);
    blankLine.insert(6, QString());
    QTest::addRow("blank line shifts the blocks") << blankLine << 1 << 7 << 7 << LineProblem::Empty;
    QStringList notNumbers = blocks(3);
    notNumbers[7 + 5] = QStringLiteral("1,3");
    QTest::addRow("correct answers that are no number")
        << notNumbers << 2 << 6 << 13 << LineProblem::NotAnswerNumbers;
    QTest::addRow("a single space typed after Создать")
        << QStringList{QStringLiteral(" ")} << 1 << 2 << 2 << LineProblem::Missing;
    QTest::addRow("one answer left")
        << blocks(1) + lacking(2, {3, 4, 5}, QStringLiteral("1")) << 2 << 3 << 10
        << LineProblem::TooFewAnswers;
    QTest::addRow("no answer left") << lacking(1, {2, 3, 4, 5}) << 1 << 2 << 2
                                    << LineProblem::TooFewAnswers;
    QTest::addRow("key names a missing answer")
        << lacking(1, {4}, QStringLiteral("13")) << 1 << 6 << 6 << LineProblem::NotPresentAnswer;
    QTest::addRow("key names no answer in a short question")
        << lacking(1, {2}, QStringLiteral("25")) << 1 << 6 << 6 << LineProblem::NotPresentAnswer;
    QTest::addRow("key 0 in a short question")
        << lacking(1, {5}, QStringLiteral("0")) << 1 << 6 << 6 << LineProblem::NotPresentAnswer;
}

// Neither danye.dat nor kv.dat changes, whichever block is faulty.
void TestTextTest::faultyTextWritesNothing() {
    QFETCH(QStringList, lines);
    QFETCH(int, question);
    QFETCH(int, lineInBlock);
    QFETCH(int, textLine);
    QFETCH(test_text::LineProblem, problem);
    TempWork work;
    work.writeQuestionCount(3);
    // 21 is 3 * 7, the count that matches the three questions, and it differs from the size of
    // every faulty text, so a stray write to kv.dat would show.
    question_bank::writeLineCount(work.folder, 21);
    const QByteArray bankBefore = work.bytes(QStringLiteral("danye.dat"));
    const QByteArray countBefore = work.bytes(QStringLiteral("kv.dat"));

    const auto outcome = test_text::save(work.folder, lines);
    // Has to come first: the checks below read through fault, which is set only when the text was
    // refused.
    QVERIFY(outcome.fault);
    QCOMPARE(outcome.fault->question, question);
    QCOMPARE(outcome.fault->lineInBlock, lineInBlock);
    QCOMPARE(outcome.fault->textLine, textLine);
    QCOMPARE(outcome.fault->problem, problem);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bankBefore);
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), countBefore);
}

void TestTextTest::faultMessageNamesQuestionLineAndWhatBelongsThere() {
    using test_text::LineProblem;
    const QString notNumbers =
        test_text::faultMessage({2, 6, 13, LineProblem::NotAnswerNumbers, QStringLiteral("1,3")});
    QCOMPARE(notNumbers,
             QStringLiteral("Тест не сохранён: ошибка в вопросе 2, в строке 6 из 7 (строка 13 "
                            "текста): «1,3» — это не номера ответов.\nЗдесь нужно: номера верных "
                            "ответов, например 2 или 134.\nИсправьте текст и снова нажмите "
                            "«Сохранить»."));
    QVERIFY(test_text::faultMessage({1, 4, 4, LineProblem::Empty, {}})
                .contains(QStringLiteral("строка пустая.\nЗдесь нужно: текст ответа 3.")));
    QVERIFY(test_text::faultMessage({3, 7, 21, LineProblem::Missing, {}})
                .contains(QStringLiteral("или n, если рисунка нет")));
    QVERIFY(test_text::faultMessage({2, 4, 11, LineProblem::TooFewAnswers, {}})
                .contains(QStringLiteral("ошибка в вопросе 2, в строке 4 из 7 (строка 11 текста): "
                                         "«---» — ответа нет, а в вопросе должно быть не меньше "
                                         "двух ответов.\nЗдесь нужно: текст ответа 3.")));
    QVERIFY(test_text::faultMessage(
                {1, 6, 6, LineProblem::NotPresentAnswer, QStringLiteral("13"), 3})
                .contains(QStringLiteral("«13» называет ответ 3, а его в вопросе нет")));
}

void TestTextTest::emptyTextWritesNothing() {
    TempWork work;
    work.writeQuestionCount(3);
    question_bank::writeLineCount(work.folder, 21);
    const QByteArray bankBefore = work.bytes(QStringLiteral("danye.dat"));

    // An empty text splits into no lines at all. It is reported through emptyText, and saved() has
    // to be false as well, so that a caller who checks only that does not take the old bank for a
    // new one.
    const auto outcome = test_text::save(work.folder, test_text::splitLines(QString()));
    QVERIFY(outcome.emptyText);
    QVERIFY(!outcome.saved());
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bankBefore);
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
}

// A write that fails (here at the process's file size limit, as on a full disk) leaves both
// files as they were and names the file and the reason in Russian.
void TestTextTest::failedWriteChangesNeitherFile() {
    TempWork work;
    work.writeQuestionCount(1);
    question_bank::writeLineCount(work.folder, 7);
    const QByteArray bankBefore = work.bytes(QStringLiteral("danye.dat"));
    const QByteArray countBefore = work.bytes(QStringLiteral("kv.dat"));
    // Taken before the attempt, so that a temporary file left beside the two data files shows as
    // an extra name.
    const QStringList filesBefore = QDir(work.folder.path()).entryList(QDir::Files);

    QString message;
    {
        // Two questions need 2632 bytes and the limit is 2631. The save thus fails on its very
        // last byte, when nearly everything has been written. The limit object lives only in this
        // block, so the checks after it run without it.
        const FileSizeLimit limit(2 * QuestionRecord::kSize - 1);
        try {
            test_text::save(work.folder, blocks(2));
        } catch (const RunTimeError& error) {
            // If save does not throw, message stays empty and the comparison below fails.
            message = error.message();
        }
    }
    QCOMPARE(message, QStringLiteral("Не удалось записать файл danye.dat: файл слишком велик"));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bankBefore);
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), countBefore);
    QCOMPARE(QDir(work.folder.path()).entryList(QDir::Files), filesBefore);  // no temporary left
}

void TestTextTest::reportsCutAndReplacedLines() {
    TempWork work;
    QStringList lines = blocks(2);
    lines[0] = QString(300, QLatin1Char('q'));       // line 1 cut to 255
    // The Chinese character is not in code page 1251. It is stored as a question mark, and the
    // line is reported so that the user can correct it.
    lines[7 + 2] = QStringLiteral("ответ 中");       // line 10 has a character with no code
    lines[7 + 6] = QString(35, QLatin1Char('p'));    // line 14: picture name cut to 30
    lines[6] = QStringLiteral("  pic.bmp comment");  // a second word is no alteration
    const auto outcome = test_text::save(work.folder, lines);
    QCOMPARE(outcome.alteredLines, (std::vector<int>{1, 10, 14}));

    const auto records = question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(records[0].question.size(), std::size_t(255));
    QCOMPARE(records[0].pictureName, std::string("pic.bmp"));
    // The six bytes before the question mark are the Russian word and the space in code page 1251,
    // one byte for each character.
    QCOMPARE(records[1].answer2, std::string("\xEE\xF2\xE2\xE5\xF2 ?"));
    QCOMPARE(records[1].pictureName, std::string(30, 'p'));
    const QString message = test_text::alteredLinesMessage(outcome.alteredLines);
    QVERIFY(message.endsWith(QStringLiteral("1, 10, 14")));
    // No altered lines give an empty message, so a caller can tell from the message alone whether
    // there is something to show.
    QVERIFY(test_text::alteredLinesMessage({}).isEmpty());
}

void TestTextTest::blankLinesAtTheEndDoNotCount() {
    const QString text = blocks(2).join(QLatin1Char('\n'));
    QCOMPARE(test_text::splitLines(text).size(), 14);
    QCOMPARE(test_text::splitLines(text + QLatin1Char('\n')).size(), 14);
    // Lines that hold only spaces or a carriage return are dropped at the end just like empty
    // ones.
    QCOMPARE(test_text::splitLines(text + QStringLiteral("\n\n  \r\n")).size(), 14);
    // A text of nothing but blank lines comes down to zero lines.
    QCOMPARE(test_text::splitLines(QStringLiteral("\n \n")).size(), 0);
    QCOMPARE(test_text::splitLines(QString()).size(), 0);

    TempWork work;
    QVERIFY(
        test_text::save(work.folder, test_text::splitLines(text + QStringLiteral("\n\n"))).saved());
    // The stored count is that of the trimmed text, so line breaks typed after the last block do
    // not raise it.
    QCOMPARE(question_bank::readLineCount(work.folder), 14);
}

void TestTextTest::loadGivesBackWhatWasSaved() {
    TempWork work;
    // More questions than the bank is written at a time, the last batch not full.
    QStringList lines = blocks(150);
    // The first block is typed in a form that is stored differently: the digits come back sorted
    // and the name without its spaces.
    lines[5] = QStringLiteral("431");
    lines[6] = QStringLiteral("  brusok.bmp   ");
    test_text::save(work.folder, lines);
    const QByteArray firstSave = work.bytes(QStringLiteral("danye.dat"));

    const QStringList loaded = test_text::load(work.folder);
    QCOMPARE(loaded.size(), 150 * 7);
    QCOMPARE(loaded[5], QStringLiteral("134"));
    QCOMPARE(loaded[6], QStringLiteral("brusok.bmp"));
    QCOMPARE(loaded[7], QStringLiteral("Вопрос 2"));
    // From the second block on, the text was already in its stored form and has to come back
    // unchanged.
    QCOMPARE(loaded.mid(7), lines.mid(7));
    // Saving the loaded text again has to give the same bytes; otherwise each round of correction
    // would change the bank a little.
    test_text::save(work.folder, loaded);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), firstSave);

    work.writeQuestions({});
    QVERIFY(test_text::load(work.folder).isEmpty());
}

// Codes and picture names that repeat, change and come back; a damaged picture length and a
// trailing fragment of danye.dat.
void TestTextTest::loadReadsEveryRecordsOwnFields() {
    TempWork work;
    const std::vector<QuestionRecord> records = {
        sampleQuestion(1, 1, "n"),       sampleQuestion(2, 1, "n"),
        sampleQuestion(3, 24, "n"),      sampleQuestion(4, 24, "ris.bmp"),
        sampleQuestion(5, 1, "ris.bmp"), sampleQuestion(6, -3, "ris.bm"),
        sampleQuestion(7, -3, "")};
    work.writeQuestions(records);
    QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    QByteArray damaged = sampleQuestion(8, 13, std::string(30, 'x')).encode();
    damaged[1284] = '\xFF';  // read as the field's 30 characters
    bank += damaged + QByteArray(100, 'f');
    work.writeBytes(QStringLiteral("danye.dat"), bank);

    const QStringList loaded = test_text::load(work.folder);
    QCOMPARE(loaded.size(), 8 * 7);
    const QStringList codes = {QStringLiteral("1"),  QStringLiteral("1"), QStringLiteral("24"),
                               QStringLiteral("24"), QStringLiteral("1"), QStringLiteral("-3"),
                               QStringLiteral("-3"), QStringLiteral("13")};
    const QStringList pictures = {QStringLiteral("n"),       QStringLiteral("n"),
                                  QStringLiteral("n"),       QStringLiteral("ris.bmp"),
                                  QStringLiteral("ris.bmp"), QStringLiteral("ris.bm"),
                                  QStringLiteral(""),        QString(30, QLatin1Char('x'))};
    for (int i = 0; i < 8; ++i) {
        const QuestionRecord expected = i < 7 ? records[std::size_t(i)] : sampleQuestion(8);
        QCOMPARE(loaded[7 * i], cp1251::decode(expected.question));
        QCOMPARE(loaded[7 * i + 4], cp1251::decode(expected.answer4));
        QCOMPARE(loaded[7 * i + 5], codes[i]);
        QCOMPARE(loaded[7 * i + 6], pictures[i]);
    }
}

// A missing answer is an empty answer in its own place, comes back as the marker line and
// saves again to the same bytes; blanks around the marker do not matter.
void TestTextTest::missingAnswersKeepTheirPlaces() {
    TempWork work;
    QStringList lines = lacking(1, {2, 4}, QStringLiteral("4")) + lacking(2, {5}, QStringLiteral("21"));
    lines[3] = QStringLiteral("  ---\t");
    const auto outcome = test_text::save(work.folder, lines);
    QVERIFY(outcome.saved());
    QVERIFY(outcome.alteredLines.empty());

    const auto records = question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(records.size(), std::size_t(2));
    QCOMPARE(records[0].answer1, std::string());
    QCOMPARE(records[0].answer2, std::string("b1"));
    QCOMPARE(records[0].answer3, std::string());
    QCOMPARE(records[0].answer4, std::string("d1"));
    QCOMPARE(records[0].answerCount(), 2);
    QCOMPARE(records[1].answer3, std::string("c2"));
    QCOMPARE(records[1].answer4, std::string());
    QCOMPARE(records[1].answerCode, 12);

    const QByteArray firstSave = work.bytes(QStringLiteral("danye.dat"));
    const QStringList loaded = test_text::load(work.folder);
    QStringList expected = lines;
    expected[3] = test_text::kMissingAnswer;
    expected[7 + 5] = QStringLiteral("12");
    QCOMPARE(loaded, expected);
    QVERIFY(test_text::save(work.folder, loaded).saved());
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), firstSave);
}

// A text whose questions all have four answers makes the same bank as the records written
// field by field, and loads back line for line.
void TestTextTest::fourAnswerTextIsWrittenAsAlways() {
    TempWork work;
    QStringList lines;
    for (int n = 1; n <= 3; ++n) {
        lines += test_text::splitLines(typedQuestion(n, QString::number(n == 2 ? 24 : n)));
    }
    // Dashes that are part of an answer, or of the question, are text.
    lines[1] = QStringLiteral("--- x");
    lines[7] = test_text::kMissingAnswer;
    lines[16] = QStringLiteral("----");
    QVERIFY(test_text::save(work.folder, lines).saved());
    const QByteArray saved = work.bytes(QStringLiteral("danye.dat"));

    std::vector<QuestionRecord> records;
    for (int n = 1; n <= 3; ++n) {
        QuestionRecord record;
        record.question = cp1251::encode(lines[7 * (n - 1)]);
        record.answer1 = cp1251::encode(QStringLiteral("один"));
        record.answer2 = cp1251::encode(QStringLiteral("два"));
        record.answer3 = cp1251::encode(QStringLiteral("три"));
        record.answer4 = cp1251::encode(QStringLiteral("четыре"));
        record.answerCode = n == 2 ? 24 : n;
        record.pictureName = "n";
        records.push_back(record);
    }
    records[0].answer1 = "--- x";
    records[2].answer2 = "----";
    work.writeQuestions(records);
    QCOMPARE(saved, work.bytes(QStringLiteral("danye.dat")));
    QCOMPARE(test_text::load(work.folder), lines);
}

QTEST_GUILESS_MAIN(TestTextTest)
#include "tst_test_text.moc"
