// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's plain logic: the task table, the counts, the selection and the lines.

#include <QtTest>
#include <algorithm>
#include <numeric>
#include <set>

#include "bank/question_record.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "paper/paper_variants.h"
#include "paper/task_table.h"
#include "paper_random.h"

using task_table::AnswerPositions;
using task_table::Permutation;

namespace {

// Turns a UTF-8 literal into the CP1251 bytes a QuestionRecord holds, so Russian texts in the
// tests match what the paper code reads.
std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

// The default picture name "n" makes the record a task; another name keeps it out of the table.
// The code lists the numbers of the right answers as digits, so 24 means answers 2 and 4.
QuestionRecord question(const char* text, const char* a1, const char* a2, const char* a3,
                        const char* a4, std::int32_t code, const std::string& picture = "n") {
    QuestionRecord q;
    q.question = cp(text);
    q.answer1 = cp(a1);
    q.answer2 = cp(a2);
    q.answer3 = cp(a3);
    q.answer4 = cp(a4);
    q.answerCode = code;
    q.pictureName = picture;
    return q;
}

QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList result;
    for (const char* text : utf8) {
        result << QString::fromUtf8(text);
    }
    return result;
}

// The way back from cp(): lines() returns CP1251 bytes, and decoding them lets QCOMPARE work on,
// and print, readable text.
QStringList decoded(const std::vector<std::string>& lines) {
    QStringList result;
    for (const std::string& line : lines) {
        result << cp1251::decode(line);
    }
    return result;
}

// Two tasks: the first shuffled with p = (2, 4, 1, 3), the second left in place.
std::vector<QuestionRecord> twoShuffledTasks() {
    // The picture record stands between the two tasks on purpose: build() must skip it without
    // drawing for it. The table then holds Столица Франции as entry 1 and 2 + 2 as entry 2.
    const std::vector<QuestionRecord> bank = {
        question("Столица Франции?", "Париж", "Лион", "Ницца", "Марсель", 1),
        question("Картинка", "a", "b", "c", "d", 2, "map.bmp"),
        question("2 + 2 =", "3", "4", "5", "четыре", 24),
    };
    // Four numbers for each task, in bank order. A permutation drawn for the picture record as
    // well would take 1, 2, 3, 4 and leave the last task without numbers.
    StrictScript random{2, 4, 1, 3, 1, 2, 3, 4};
    return task_table::build(bank, random);
}

const QStringList kTwoTaskVariant = {
    QStringLiteral("Вариант  1"),    QStringLiteral("Задача 1  2 + 2 ="),
    QStringLiteral("  1   3"),       QStringLiteral("  2   4"),
    QStringLiteral("  3   5"),       QStringLiteral("  4   четыре"),
    QStringLiteral("    "),          QStringLiteral("Задача 2  Столица Франции?"),
    QStringLiteral("  1   Ницца"),   QStringLiteral("  2   Париж"),
    QStringLiteral("  3   Марсель"), QStringLiteral("  4   Лион"),
    QStringLiteral("    "),          QStringLiteral("    "),
};

}  // namespace

class PaperVariantsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyPictureNameNIsATask_data();
    void onlyPictureNameNIsATask();
    void permutationRedrawsRepeatedValues();
    void permutationOfFewerAnswers_data();
    void permutationOfFewerAnswers();
    void renumberCode_data();
    void renumberCode();
    void tableShufflesAnswersToMatchTheirCodes();
    void onlyPresentAnswersAreShuffled_data();
    void onlyPresentAnswersAreShuffled();
    void readCounts_data();
    void readCounts();
    void countsThatAreNotNumbersFail_data();
    void countsThatAreNotNumbersFail();
    void selectionOfAllTasksUsesEachOnce();
    void selectionRedrawsRepeatedNumbers();
    void nothingIsDrawnForCountsOfZeroOrLess();
    void oneVariantOfTwoTasksLineByLine_data();
    void oneVariantOfTwoTasksLineByLine();
    void keyFollowsEveryVariantsTasks();
    void tasksWithFewerAnswersPrintOnlyThose();
    void countsOfZeroOrLessWriteOnlyHeadings_data();
    void countsOfZeroOrLessWriteOnlyHeadings();
};

// The name has to be exactly one lower-case n: case, a trailing blank and a second letter each
// rule the record out, and so does an empty name.
void PaperVariantsTest::onlyPictureNameNIsATask_data() {
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("task");
    QTest::addRow("n") << QByteArray("n") << true;
    QTest::addRow("N") << QByteArray("N") << false;
    QTest::addRow("n and a space") << QByteArray("n ") << false;
    QTest::addRow("a picture") << QByteArray("fig1.bmp") << false;
    QTest::addRow("nn") << QByteArray("nn") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

// Checks isTask() and build() on the same record, so that the predicate and the table cannot drift
// apart. The script 1, 2, 3, 4 is enough for one permutation without redraws.
void PaperVariantsTest::onlyPictureNameNIsATask() {
    QFETCH(QByteArray, picture);
    QFETCH(bool, task);
    QuestionRecord q = question("q", "1", "2", "3", "4", 1, picture.toStdString());
    QCOMPARE(task_table::isTask(q), task);
    StrictScript random{1, 2, 3, 4};
    QCOMPARE(task_table::build({q}, random).size(), task ? std::size_t(1) : std::size_t(0));
}

void PaperVariantsTest::permutationRedrawsRepeatedValues() {
    // Traced: 3 is kept, 3 is dropped, 1 is kept, 3 is dropped, 2 and 4 are kept, which gives (3,
    // 1, 2, 4).
    StrictScript random{3, 3, 1, 3, 1, 2, 4};
    QCOMPARE(task_table::drawPermutation(random), (Permutation{3, 1, 2, 4}));
    // All seven numbers must be used up: the last position is drawn too, not filled in with the
    // one value left.
    QVERIFY(random.script.empty());
    // A redraw asks for the full range 1 to 4 again; the range does not shrink to the values still
    // free.
    for (const auto& request : random.requests) {
        QCOMPARE(request, std::make_pair(1, 4));
    }
}

void PaperVariantsTest::permutationOfFewerAnswers_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>("expected");
    QTest::addRow("three") << 3 << QList<int>{3, 3, 1, 3, 2} << QList<int>{3, 1, 2};
    QTest::addRow("two") << 2 << QList<int>{2, 2, 1} << QList<int>{2, 1};
    QTest::addRow("one: nothing drawn") << 1 << QList<int>{} << QList<int>{1};
    QTest::addRow("none: nothing drawn") << 0 << QList<int>{} << QList<int>{};
}

void PaperVariantsTest::permutationOfFewerAnswers() {
    QFETCH(int, n);
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, expected);
    StrictScript random;
    random.script.assign(script.begin(), script.end());
    QCOMPARE(task_table::drawPermutation(random, n), Permutation(expected.begin(), expected.end()));
    QVERIFY(random.script.empty());
    for (const auto& request : random.requests) {
        QCOMPARE(request, std::make_pair(1, n));
    }
}

void PaperVariantsTest::renumberCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("renumbered");
    const QList<int> p = {2, 4, 1, 3};
    QTest::addRow("one digit 3") << 3 << p << 1;
    QTest::addRow("134 becomes 2, 1, 3, sorted") << 134 << p << 123;
    QTest::addRow("21 sorted") << 21 << p << 24;
    QTest::addRow("all four") << 1234 << p << 1234;
    QTest::addRow("0 has no position") << 0 << p << 0;
    QTest::addRow("digits outside 1..4 left out") << 1506 << p << 2;
    QTest::addRow("no digit in 1..4") << 5 << p << 0;
    QTest::addRow("minus sign left out") << -3 << p << 1;
    QTest::addRow("at most four digits") << 11111 << p << 2222;
    // Answers 2 and 4 missing: answer 1 printed second, answer 3 first.
    const QList<int> twoMissing = {2, 0, 1, 0};
    QTest::addRow("present answers renumbered") << 13 << twoMissing << 12;
    QTest::addRow("a missing answer left out") << 34 << twoMissing << 1;
    QTest::addRow("only missing answers") << 24 << twoMissing << 0;
}

void PaperVariantsTest::renumberCode() {
    QFETCH(int, code);
    QFETCH(QList<int>, positions);
    QFETCH(int, renumbered);
    AnswerPositions table{};
    std::copy(positions.begin(), positions.end(), table.begin());
    QCOMPARE(task_table::renumberCode(code, table), renumbered);
}

void PaperVariantsTest::tableShufflesAnswersToMatchTheirCodes() {
    const std::vector<QuestionRecord> tasks = twoShuffledTasks();
    QCOMPARE(tasks.size(), std::size_t(2));
    // Entry 1 of the table, shuffled with p = (2, 4, 1, 3). Марсель, old answer 4, lands on 3.
    const QuestionRecord& moved = tasks[0];
    // Old answer i is now answer p[i]: Париж (1) -> 2, Лион (2) -> 4, Ницца (3) -> 1.
    QCOMPARE(cp1251::decode(moved.answer1), QStringLiteral("Ницца"));
    QCOMPARE(cp1251::decode(moved.answer2), QStringLiteral("Париж"));
    QCOMPARE(cp1251::decode(moved.answer3), QStringLiteral("Марсель"));
    QCOMPARE(cp1251::decode(moved.answer4), QStringLiteral("Лион"));
    // The code follows the right answer: Париж moved from 1 to 2. Shuffling the answers without
    // the code would print a wrong key.
    QCOMPARE(moved.answerCode, 2);
    QCOMPARE(cp1251::decode(moved.question), QStringLiteral("Столица Франции?"));
    QCOMPARE(moved.pictureName, std::string("n"));
    // The second entry is the third bank record, since the picture record was skipped. Its
    // permutation changes nothing, so 24 still names "4" and "четыре".
    QCOMPARE(tasks[1].answerCode, 24);
    QCOMPARE(cp1251::decode(tasks[1].answer4), QStringLiteral("четыре"));
}

void PaperVariantsTest::onlyPresentAnswersAreShuffled_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedCode");
    QTest::addRow("true/false swapped")
        << texts({"Верно", "Неверно", "", ""}) << 2 << QList<int>{2, 2, 1}
        << texts({"Неверно", "Верно", "", ""}) << 1;
    QTest::addRow("true/false kept")
        << texts({"Верно", "Неверно", "", ""}) << 1 << QList<int>{1, 1, 2}
        << texts({"Верно", "Неверно", "", ""}) << 1;
    QTest::addRow("three, the gap in the middle")
        << texts({"Лето", "", "Осень", "Зима"}) << 14 << QList<int>{3, 1, 2}
        << texts({"Осень", "Зима", "Лето", ""}) << 23;
    QTest::addRow("two at the end") << texts({"", "", "да", "нет"}) << 3 << QList<int>{1, 2}
                                    << texts({"да", "нет", "", ""}) << 1;
    QTest::addRow("a key naming a missing answer keeps the rest")
        << texts({"a", "b", "c", ""}) << 34 << QList<int>{1, 2, 3} << texts({"a", "b", "c", ""})
        << 3;
    QTest::addRow("one answer, nothing drawn")
        << texts({"", "только", "", ""}) << 2 << QList<int>{} << texts({"только", "", "", ""}) << 1;
}

void PaperVariantsTest::onlyPresentAnswersAreShuffled() {
    QFETCH(QStringList, answers);
    QFETCH(int, code);
    QFETCH(QList<int>, script);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedCode);
    QuestionRecord q;
    q.question = "q";
    q.answer1 = cp1251::encode(answers[0]);
    q.answer2 = cp1251::encode(answers[1]);
    q.answer3 = cp1251::encode(answers[2]);
    q.answer4 = cp1251::encode(answers[3]);
    q.answerCode = code;
    q.pictureName = "n";
    StrictScript random;
    random.script.assign(script.begin(), script.end());
    const std::vector<QuestionRecord> tasks = task_table::build({q}, random);
    QVERIFY(random.script.empty());
    QCOMPARE(tasks.size(), std::size_t(1));
    QStringList moved;
    for (int a = 1; a <= 4; ++a) {
        moved << cp1251::decode(tasks[0].answer(a));
    }
    QCOMPARE(moved, expected);
    QCOMPARE(tasks[0].answerCode, expectedCode);
}

// The columns v, k, empty and questions are the expected fields of the result; the first two are
// the texts as typed.
void PaperVariantsTest::readCounts_data() {
    QTest::addColumn<QString>("variants");
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<qint64>("questions");
    QTest::addRow("numbers") << "2"
                             << "3" << 2 << 3 << false << qint64(6);
    // One empty field is enough to zero both counts and set the flag, so the 3 in the other field
    // is not reported. It is not a conversion error.
    QTest::addRow("empty variants") << ""
                                    << "3" << 0 << 0 << true << qint64(0);
    QTest::addRow("empty tasks") << "4"
                                 << "" << 0 << 0 << true << qint64(0);
    QTest::addRow("leading blanks and a sign") << " 5"
                                               << "+1" << 5 << 1 << false << qint64(5);
    // Negative counts pass through unchanged, and their product is positive: -2 x -3 = 6. A
    // positive questions() therefore does not prove that there is anything to write.
    QTest::addRow("two negative counts") << "-2"
                                         << "-3" << -2 << -3 << false << qint64(6);
    // 100000 x 100000 is 10000000000, beyond the 2147483647 of a 32-bit int, so the product must
    // be computed in 64 bits.
    QTest::addRow("no overflow") << "100000"
                                 << "100000" << 100000 << 100000 << false << qint64(10000000000);
}

void PaperVariantsTest::readCounts() {
    QFETCH(QString, variants);
    QFETCH(QString, tasks);
    QFETCH(int, v);
    QFETCH(int, k);
    QFETCH(bool, empty);
    QFETCH(qint64, questions);
    const auto counts = paper_variants::readCounts(cp1251::encode(variants), cp1251::encode(tasks));
    QCOMPARE(counts.variants, v);
    QCOMPARE(counts.tasksPerVariant, k);
    QCOMPARE(counts.fieldEmpty, empty);
    QCOMPARE(counts.questions(), questions);
}

void PaperVariantsTest::countsThatAreNotNumbersFail_data() {
    QTest::addColumn<QString>("variants");
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<QString>("message");
    QTest::addRow("variants") << "два"
                              << "1"
                              << "'два' is not a valid integer value";
    // A blank after the number is an error, though blanks before it are accepted. The message
    // quotes the text with its blank.
    QTest::addRow("tasks") << "1"
                           << "3 "
                           << "'3 ' is not a valid integer value";
}

void PaperVariantsTest::countsThatAreNotNumbersFail() {
    QFETCH(QString, variants);
    QFETCH(QString, tasks);
    QFETCH(QString, message);
    // QFAIL returns from the test function, so a call that does not throw is reported there and
    // never reaches the comparison in the handler.
    try {
        paper_variants::readCounts(cp1251::encode(variants), cp1251::encode(tasks));
        QFAIL("no conversion error");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), message);
    }
}

void PaperVariantsTest::selectionOfAllTasksUsesEachOnce() {
    // Fixed seeds keep a failure repeatable, while several of them vary the pattern of redraws.
    for (unsigned seed : {1u, 2u, 3u, 77u}) {
        FixedSeedRandom random(seed);
        std::vector<int> selection = paper_variants::drawSelection(9, 9, random);
        // The order is random, so the numbers are sorted before the comparison with 1 to 9; a
        // repeated number would push another one out and show up.
        std::sort(selection.begin(), selection.end());
        std::vector<int> all(9);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(selection, all);
    }
}

void PaperVariantsTest::selectionRedrawsRepeatedNumbers() {
    // Traced: 2 is kept, 2 is dropped, 3 is kept, 2 and 3 are dropped, 1 is kept. The result stays
    // in the order of drawing.
    StrictScript random{2, 2, 3, 2, 3, 1};
    QCOMPARE(paper_variants::drawSelection(3, 3, random), (std::vector<int>{2, 3, 1}));
    for (const auto& request : random.requests) {
        QCOMPARE(request, std::make_pair(1, 3));
    }
}

void PaperVariantsTest::nothingIsDrawnForCountsOfZeroOrLess() {
    StrictScript random;  // any draw fails
    QVERIFY(paper_variants::drawSelection(0, 5, random).empty());
    QVERIFY(paper_variants::drawSelection(-4, 5, random).empty());
    QVERIFY(paper_variants::drawSelection(0, 0, random).empty());
    QVERIFY(random.requests.empty());
}

void PaperVariantsTest::oneVariantOfTwoTasksLineByLine_data() {
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("without key") << false
                                 << (kTwoTaskVariant + QStringList{QStringLiteral("     ")});
    QTest::addRow("with key") << true
                              << (kTwoTaskVariant + QStringList{QStringLiteral("Вариант  1"),
                                                                QStringLiteral("Задача  1 - 24"),
                                                                QStringLiteral("Задача  2 - 2"),
                                                                QStringLiteral("    "),
                                                                QStringLiteral("     ")});
}

void PaperVariantsTest::oneVariantOfTwoTasksLineByLine() {
    QFETCH(bool, withKey);
    QFETCH(QStringList, expected);
    const auto counts = paper_variants::readCounts("1", "2");
    // The selection holds 1-based entries of the table: {2, 1} prints 2 + 2 as task 1 and Столица
    // Франции as task 2.
    QCOMPARE(decoded(paper_variants::lines(twoShuffledTasks(), {2, 1}, counts, withKey)), expected);
}

void PaperVariantsTest::keyFollowsEveryVariantsTasks() {
    std::vector<QuestionRecord> tasks;
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        QuestionRecord q;
        q.question = "Q" + n;
        q.answer1 = "a";
        q.answer2 = "b";
        q.answer3 = "c";
        q.answer4 = "d";
        q.answerCode = i % 4 + 1;
        q.pictureName = "n";
        tasks.push_back(q);
    }
    const auto counts = paper_variants::readCounts("3", "2");
    const QStringList lines =
        decoded(paper_variants::lines(tasks, {4, 1, 6, 2, 5, 3}, counts, true));
    // 3 variants of (1 + 2 x 6 + 1) lines, then 3 key blocks of 4 lines, then the last line.
    QCOMPARE(lines.size(), 3 * 14 + 3 * 4 + 1);
    QCOMPARE(lines.at(14), QStringLiteral("Вариант  2"));
    QCOMPARE(lines.at(15), QStringLiteral("Задача 1  Q6"));
    QCOMPARE(lines.at(21), QStringLiteral("Задача 2  Q2"));
    const QStringList key = lines.mid(42, 12);
    QCOMPARE(key, (QStringList{QStringLiteral("Вариант  1"), QStringLiteral("Задача  1 - 1"),
                               QStringLiteral("Задача  2 - 2"), QStringLiteral("    "),
                               QStringLiteral("Вариант  2"), QStringLiteral("Задача  1 - 3"),
                               QStringLiteral("Задача  2 - 3"), QStringLiteral("    "),
                               QStringLiteral("Вариант  3"), QStringLiteral("Задача  1 - 2"),
                               QStringLiteral("Задача  2 - 4"), QStringLiteral("    ")}));
}

void PaperVariantsTest::tasksWithFewerAnswersPrintOnlyThose() {
    const std::vector<QuestionRecord> bank = {
        question("Земля круглая", "Верно", "Неверно", "", "", 1),
        question("Время года", "Лето", "", "Осень", "Зима", 4),
    };
    // The first keeps its order; the second's three answers go to 3, 1, 2.
    StrictScript random{1, 2, 3, 1, 2};
    const auto counts = paper_variants::readCounts("1", "2");
    QCOMPARE(
        decoded(paper_variants::lines(task_table::build(bank, random), {1, 2}, counts, true)),
        (QStringList{
            QStringLiteral("Вариант  1"), QStringLiteral("Задача 1  Земля круглая"),
            QStringLiteral("  1   Верно"), QStringLiteral("  2   Неверно"), QStringLiteral("    "),
            QStringLiteral("Задача 2  Время года"), QStringLiteral("  1   Осень"),
            QStringLiteral("  2   Зима"), QStringLiteral("  3   Лето"), QStringLiteral("    "),
            QStringLiteral("    "), QStringLiteral("Вариант  1"), QStringLiteral("Задача  1 - 1"),
            QStringLiteral("Задача  2 - 2"), QStringLiteral("    "), QStringLiteral("     ")}));
}

void PaperVariantsTest::countsOfZeroOrLessWriteOnlyHeadings_data() {
    QTest::addColumn<QString>("variants");
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("no variants") << "0" << QStringLiteral("3")
                                 << QStringList{QStringLiteral("     ")};
    QTest::addRow("negative variants")
        << "-1" << QStringLiteral("-1") << QStringList{QStringLiteral("     ")};
    QTest::addRow("no tasks") << QStringLiteral("2") << QStringLiteral("0")
                              << QStringList{QStringLiteral("Вариант  1"), QStringLiteral("    "),
                                             QStringLiteral("Вариант  2"), QStringLiteral("    "),
                                             QStringLiteral("Вариант  1"), QStringLiteral("    "),
                                             QStringLiteral("Вариант  2"), QStringLiteral("    "),
                                             QStringLiteral("     ")};
}

void PaperVariantsTest::countsOfZeroOrLessWriteOnlyHeadings() {
    QFETCH(QString, variants);
    QFETCH(QString, tasks);
    QFETCH(QStringList, expected);
    const auto counts = paper_variants::readCounts(variants.toStdString(), tasks.toStdString());
    // For -1 and -1 questions() is 1, so a selection is passed although no variant may be written;
    // the other rows pass an empty one.
    const std::vector<int> selection =
        counts.questions() > 0 ? std::vector<int>{1} : std::vector<int>{};
    QCOMPARE(decoded(paper_variants::lines(twoShuffledTasks(), selection, counts, true)), expected);

    // A huge variant count with no tasks stops at the counter's range of headings.
    const auto many = paper_variants::readCounts("2000000000", "0");
    const auto headings = paper_variants::lines({}, {}, many, false);
    // Two lines for each empty variant up to the limit, plus the closing line. Without the limit
    // the call would try to build four billion lines.
    QCOMPARE(headings.size(), std::size_t(2 * paper_variants::kMaxEmptyVariants + 1));
}

QTEST_GUILESS_MAIN(PaperVariantsTest)
#include "tst_paper_variants.moc"
