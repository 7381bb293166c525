// SPDX-License-Identifier: GPL-3.0-or-later
// The results computations: rounding, the question tally and its ordering, the journal figures
// and the journal lines.

#include <QtTest>
#include <random>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "results/journal_figures.h"
#include "results/journal_lines.h"
#include "results/percent.h"
#include "results/question_statistics.h"
#include "results/statistics_report.h"
#include "testing/results_files.h"
#include "work_fixture.h"

namespace {

// The first member and the date are the same in each record, since the tally goes by the question
// text and the outcome.
StatisticsRecord outcome(const std::string& text, const std::string& result) {
    return StatisticsRecord{1, text, result, "01.09.2026"};
}

// records right "y" and wrong "n" records of one question text
void add(std::vector<StatisticsRecord>& records, const std::string& text, int right, int wrong) {
    for (int i = 0; i < right; ++i) {
        records.push_back(outcome(text, "y"));
    }
    for (int i = 0; i < wrong; ++i) {
        records.push_back(outcome(text, "n"));
    }
}

// A grade is kept as text, so 5 is stored as "5". Values that no int produces, such as an empty
// grade or one with a blank, have to be put in by hand, as invalidGradeEndsComputation does.
std::vector<JournalRecord> journalOf(const QList<int>& grades) {
    std::vector<JournalRecord> records;
    for (int grade : grades) {
        records.push_back(JournalRecord{"01.09.2026", "Ученик", std::to_string(grade)});
    }
    return records;
}

// Reduces a table to its texts in order, enough for the ordering tests where each entry has its
// own text.
QStringList texts(const QuestionTable& table) {
    QStringList result;
    for (const QuestionTally& entry : table.entries) {
        result << QString::fromStdString(entry.questionText);
    }
    return result;
}

// The exchange sort the window has always used, quadratic, kept here as the reference order.
void exchangeSort(std::vector<QuestionTally>& entries) {
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap round to a huge number
    // for an empty table.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            // Equal percentages are not exchanged directly, yet an exchange can carry an entry
            // past its equals. With A 50, B 50, C 20 the first pass swaps A and C, giving C B A: B
            // now stands before A. orderByPercent has to reproduce this order among equals, so a
            // stable sort will not do.
            if (entries[i].percentRight > entries[j].percentRight) {
                std::swap(entries[i], entries[j]);
            }
        }
    }
}

}  // namespace

// Most computations are checked on records held in memory. The two report tests go through real
// files, and the larger one takes tally, listLines and lines as its reference, so when it fails
// together with those smaller tests, look at the smaller ones first.
class ResultsLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();
    void tallyGroupsByExactTextInFirstOrder();
    void tallyKeepsEveryDistinctQuestionOfAYear();
    void listSkipsAllRightQuestions();
    void orderingIsTheExchangeSort_data();
    void orderingIsTheExchangeSort();
    void orderingMatchesTheExchangeSortOnRandomTables();
    void reportReadsWholeFilesInChunks();
    void reportIgnoresBytesLeftAfterTheTexts();
    void journalFigures_data();
    void journalFigures();
    void invalidGradeEndsComputation();
    void journalLine_data();
    void journalLine();
};

// An exact half goes to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and
// gives 38. Rounding halves up would turn the first into 13.
void ResultsLogicTest::percentRoundsHalvesToEven_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("expected");
    QTest::addRow("1 of 8") << 1 << 8 << 12;
    QTest::addRow("3 of 8") << 3 << 8 << 38;
    QTest::addRow("5 of 8") << 5 << 8 << 62;
    // This row and the next catch arithmetic in double. There 23 / 40 * 100 comes out just below
    // 57.5 and would round to 57, and 109 / 200 * 100 comes out just above 54.5 and would round to
    // 55. The halves must be recognised exactly.
    QTest::addRow("23 of 40") << 23 << 40 << 58;
    QTest::addRow("109 of 200") << 109 << 200 << 54;
    QTest::addRow("1 of 3") << 1 << 3 << 33;
    QTest::addRow("2 of 3") << 2 << 3 << 67;
    QTest::addRow("all") << 7 << 7 << 100;
    QTest::addRow("none") << 0 << 9 << 0;
    // Zero of zero must give 0 and not divide by zero. A question with no counted answer relies on
    // it.
    QTest::addRow("nothing counted") << 0 << 0 << 0;
    // The part times 100 is far beyond a 32-bit int, so the calculation needs a wider type. The
    // exact value, 99.99999995, rounds to 100.
    QTest::addRow("large") << 1999999999 << 2000000000 << 100;
}

void ResultsLogicTest::percentRoundsHalvesToEven() {
    QFETCH(int, part);
    QFETCH(int, whole);
    QFETCH(int, expected);
    QCOMPARE(percent::halfEven(part, whole), expected);
}

// A question is its exact text, so "B", "B " and "b" are three questions. An outcome other than
// "y" or "n" counts neither way: "yy" leaves A at 1 right and 1 wrong, and C, with "x" and an
// empty outcome, still gets an entry with zeros.
void ResultsLogicTest::tallyGroupsByExactTextInFirstOrder() {
    std::vector<StatisticsRecord> records{
        outcome("B", "n"),  outcome("A", "y"), outcome("B ", "y"), outcome("B", "y"),
        outcome("b", "n"),  outcome("A", "n"), outcome("B", "y"),  outcome("C", "x"),
        outcome("A", "yy"), outcome("C", ""),
    };
    const QuestionTable table = question_statistics::tally(records);
    // Text, right, wrong and percentage, in the order of first appearance. B has one "n" and two
    // "y", hence 2 of 3 and 67.
    const std::vector<QuestionTally> expected{
        {"B", 2, 1, 67}, {"A", 1, 1, 50}, {"B ", 1, 0, 100}, {"b", 0, 1, 0}, {"C", 0, 0, 0},
    };
    QCOMPARE(table.entries, expected);
}

void ResultsLogicTest::tallyKeepsEveryDistinctQuestionOfAYear() {
    // A school year of distinct questions, each asked twice (its speed is a benchmark's).
    std::vector<StatisticsRecord> records;
    constexpr int kQuestions = 150000;
    for (int round = 0; round < 2; ++round) {
        // Adding round to q flips the outcome in the second round, so each question gets one "y"
        // and one "n" and ends at 50 percent.
        for (int q = 0; q < kQuestions; ++q) {
            records.push_back(
                outcome("Вопрос номер " + std::to_string(q), (q + round) % 2 ? "y" : "n"));
        }
    }
    const QuestionTable table = question_statistics::tally(records);
    QCOMPARE(table.entries.size(), std::size_t(kQuestions));
    // The first round already meets all the questions in order and the second adds no new entry,
    // so number 149999 stays last.
    QCOMPARE(table.entries.back().questionText, "Вопрос номер " + std::to_string(kQuestions - 1));
    QCOMPARE(table.entries.back().percentRight, 50);
}

// A listed question takes three lines: text, percentage, separator. Question 1, with 3 of 3 right,
// must leave no line at all, and the texts given in CP1251 must come out as readable Unicode.
void ResultsLogicTest::listSkipsAllRightQuestions() {
    std::vector<StatisticsRecord> records;
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 1", 3, 0);  // "Вопрос 1" in CP1251, all right
    // 1 right of 8 is 12.5 percent, which appears as 12 in the list.
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 2", 1, 7);
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 3", 0, 2);
    const QuestionTable table = question_statistics::tally(records);
    const QString tallySeparator(215, QLatin1Char('_'));
    QCOMPARE(
        question_statistics::listLines(table, question_statistics::kTallySeparatorLength),
        (QStringList{QStringLiteral("Вопрос 2"), QStringLiteral("Ответили  12%"), tallySeparator,
                     QStringLiteral("Вопрос 3"), QStringLiteral("Ответили  0%"), tallySeparator}));
    // Index 2 is the separator of the first listed question. Its length comes from the caller, and
    // this constant gives 213 underscores against 215 above.
    QCOMPARE(
        question_statistics::listLines(table, question_statistics::kOrderSeparatorLength).at(2),
        QString(213, QLatin1Char('_')));

    // A table in which all is at 100 percent must give an empty list, without so much as a lone
    // separator.
    QuestionTable allRight;
    allRight.entries = {{"A", 2, 0, 100}, {"B", 1, 0, 100}};
    question_statistics::orderByPercent(allRight);
    QVERIFY(question_statistics::listLines(allRight, 213).isEmpty());
}

void ResultsLogicTest::orderingIsTheExchangeSort_data() {
    QTest::addColumn<QList<int>>("percents");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("50 50 20") << QList<int>{50, 50, 20}
                              << QStringList{QStringLiteral("C"), QStringLiteral("B"),
                                             QStringLiteral("A")};
    QTest::addRow("40 10 30") << QList<int>{40, 10, 30}
                              << QStringList{QStringLiteral("B"), QStringLiteral("C"),
                                             QStringLiteral("A")};
    // A stable sort would give B D A C: the exchanges with D reverse A and C.
    QTest::addRow("20 10 20 10") << QList<int>{20, 10, 20, 10}
                                 << QStringList{QStringLiteral("B"), QStringLiteral("D"),
                                                QStringLiteral("C"), QStringLiteral("A")};
    QTest::addRow("sorted") << QList<int>{0, 5, 5, 90}
                            << QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("D")};
    QTest::addRow("one") << QList<int>{70} << QStringList{QStringLiteral("A")};
    QTest::addRow("empty") << QList<int>{} << QStringList{};
}

void ResultsLogicTest::orderingIsTheExchangeSort() {
    QFETCH(QList<int>, percents);
    QFETCH(QStringList, expected);
    QuestionTable table;
    for (qsizetype i = 0; i < percents.size(); ++i) {
        // The counts of 1 and 1 do not agree with the percentage and need not, because the order
        // goes by percentRight.
        table.entries.push_back({std::string(1, char('A' + i)), 1, 1, percents[i]});
    }
    question_statistics::orderByPercent(table);
    QCOMPARE(texts(table), expected);
    // Ordering an ordered table must change nothing. Otherwise entries with equal percentages
    // would jump about each time the order is asked for again.
    question_statistics::orderByPercent(table);
    QCOMPARE(texts(table), expected);
}

void ResultsLogicTest::orderingMatchesTheExchangeSortOnRandomTables() {
    // A fixed seed makes a failing table come back on the next run with the same standard library.
    std::mt19937 random(20261222);
    // Many small tables and a few large ones, over few and over many distinct percentages.
    struct Shape {
        int tables;
        int maxSize;
        int percents;
    };
    // Few percentages mean long runs of equals, where the order is hardest to reproduce, and 101
    // covers the full range from 0 to 100. There are just four tables at each of the two largest
    // shapes because the reference sort needs up to 4,498,500 comparisons for 3000 entries.
    for (const Shape shape : {Shape{3000, 12, 3}, Shape{1000, 40, 101}, Shape{300, 200, 8},
                              Shape{4, 3000, 2}, Shape{4, 3000, 101}}) {
        for (int t = 0; t < shape.tables; ++t) {
            const int size = std::uniform_int_distribution<int>(0, shape.maxSize)(random);
            // The upper bound keeps base + percents - 1 within 100: with 3 percentages base goes
            // up to 98 and the values up to 100, and with 101 base can only be 0.
            const int base =
                std::uniform_int_distribution<int>(0, 100 - shape.percents + 1)(random);
            std::uniform_int_distribution<int> percent(base, base + shape.percents - 1);
            QuestionTable table;
            for (int i = 0; i < size; ++i) {
                // The starting index serves as text, so entries with equal percentages remain
                // distinct and the comparison of tables sees any difference in their order.
                table.entries.push_back({std::to_string(i), 1, 1, percent(random)});
            }
            // Copied before the ordering, which works on the table in place.
            std::vector<QuestionTally> expected = table.entries;
            exchangeSort(expected);
            question_statistics::orderByPercent(table);
            if (table.entries != expected) {
                QFAIL(qPrintable(QStringLiteral("table %1 of %2 entries over %3 percentages")
                                     .arg(t)
                                     .arg(size)
                                     .arg(shape.percents)));
            }
        }
    }
}

void ResultsLogicTest::reportReadsWholeFilesInChunks() {
    // Records over several read chunks, a fragment at the end of each file, and dates that
    // differ from record to record so that the first and the last must be the right ones.
    TempWork work;
    std::vector<StatisticsRecord> statistics;
    // The number repeats every 1300 records and the run of x every 200, so a text comes back after
    // 2600 records. That gives 2600 distinct questions of many lengths, each met three or four
    // times at places far apart in the file.
    for (int i = 0; i < 9000; ++i) {
        statistics.push_back({1, "Q" + std::to_string(i * 7 % 1300) + std::string(i % 200, 'x'),
                              i % 3 ? "y" : "n", "d" + std::to_string(i)});
    }
    work.writeBytes(results_files::kStatisticsFile, [&] {
        QByteArray bytes;
        for (const auto& record : statistics) {
            bytes += record.encode();
        }
        // The fragment is shorter than a record and must be ignored. Were it taken for one, the
        // last date in the heading would be wrong.
        return bytes + "fragment";
    }());
    std::vector<JournalRecord> journal;
    for (int i = 0; i < 40000; ++i) {
        journal.push_back({"j" + std::to_string(i), "N" + std::to_string(i), i % 2 ? "4" : "3"});
    }
    work.writeBytes(results_files::kJournalFile, [&] {
        QByteArray bytes;
        for (const auto& record : journal) {
            bytes += record.encode();
        }
        return bytes + "frag";
    }());

    QuestionTable table;
    const auto questions = statistics_report::questions(work.folder, table);
    // Computed from the records in memory, so that a difference points to the reading of the file
    // and not to the tally.
    const QuestionTable expected = question_statistics::tally(statistics);
    QCOMPARE(table.entries, expected.entries);
    QCOMPARE(questions.heading, question_statistics::periodHeading(statistics));
    // Spelled out as well, because a mistake inside periodHeading would pass the comparison above.
    // First and last go by position in the file: compared as text, d999 would come after d8999.
    QCOMPARE(*questions.heading, QStringLiteral("Статистика ответов на вопросы с  d0  по  d8999"));
    QCOMPARE(questions.lines, question_statistics::listLines(expected, 215));
    QVERIFY(!questions.noData);
    // Read in parts on several threads, the table, its order and the lines are the same.
    for (const int parts : {2, 3, 7}) {
        // A question recurs in several parts, so their tallies must be merged into one entry that
        // keeps its place of first appearance. 9000 records do not divide evenly by 7, which also
        // covers parts of unequal size.
        QuestionTable inParts;
        const auto section = statistics_report::questions(work.folder, inParts, parts);
        QCOMPARE(inParts.entries, expected.entries);
        QCOMPARE(section.heading, questions.heading);
        QCOMPARE(section.lines, questions.lines);
    }

    // Half the grades are 4 and half are 3: 140000 / 40000 gives the mean 3.5, and 20000 good
    // grades of 40000 give 50 percent.
    const auto figures = statistics_report::journal(work.folder, QLatin1Char(','));
    QCOMPARE(figures.period, QStringLiteral("с   j0  по  j39999"));
    QCOMPARE(figures.fours, 20000);
    QCOMPARE(figures.threes, 20000);
    QCOMPARE(figures.mean, QStringLiteral("Средний балл - 3,5"));
    QCOMPARE(figures.quality, QStringLiteral("Качество знаний - 50%"));

    const QStringList lines = journal_lines::lines(journal);
    // Lines are joined by single newlines with none after the last one, and the fragment at the
    // end of the file adds no line.
    QCOMPARE(journal_lines::text(work.folder), lines.join(QLatin1Char('\n')));
}

void ResultsLogicTest::reportIgnoresBytesLeftAfterTheTexts() {
    // Records written over older ones keep old bytes after their texts: texts must be compared
    // by their lengths only, up to the longest one and at whole 8-byte words and just past them.
    const std::string longest(255, '\xE0');
    // As long as the text above and different in the last of its 255 bytes, so a comparison that
    // stops early would merge the two.
    const std::string longestButOne = std::string(254, '\xE0') + "b";
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    // The third member fills the whole record before its fields are written.
    struct Row {
        std::string text;
        std::string outcome;
        char leftover;
    };
    // The leftovers are chosen to mislead. The 16 letters followed by a leftover 'Q' look just
    // like the 17-letter text, and an empty text before 'x' looks like "x"; the stored length
    // alone tells them apart. The same text also returns with other leftovers and must still be
    // one question.
    const std::vector<Row> rows{
        {longest, "y", '\0'},
        {longestButOne, "n", '\xFF'},
        {longest, "n", 'Z'},
        {sixteen, "y", 'Q'},
        {sixteen + "Q", "y", '\0'},
        {sixteen, "n", '\0'},
        {"", "y", 'x'},
        {"x", "n", 'x'},
        {longest, "y", '\x33'},
        {sixteen + "Q", "yy", '\xFF'},
        {"x", "n", 'y'},
    };
    QByteArray bytes;
    for (const Row& row : rows) {
        // The fill has to come first, as filling after the writes would wipe out the texts. What
        // the fields do not cover plays the part of old bytes.
        QByteArray record(StatisticsRecord::kSize, row.leftover);
        record[0] = 1;
        short_string::write(record.data() + StatisticsRecord::kQuestionTextField,
                            StatisticsRecord::kQuestionTextMax, row.text);
        short_string::write(record.data() + StatisticsRecord::kOutcomeField,
                            StatisticsRecord::kOutcomeMax, row.outcome);
        short_string::write(record.data() + StatisticsRecord::kSessionDateField,
                            StatisticsRecord::kSessionDateMax, "01.09.2026");
        bytes += record;
    }
    TempWork work;
    work.writeBytes(results_files::kStatisticsFile, bytes);
    QuestionTable table;
    statistics_report::questions(work.folder, table);
    // The longest text has "y", "n" and "y", so 2 of 3 and 67. The 17-letter text has "y" and
    // "yy", and the latter does not count, so 1 of 1. An empty text is a question like the others.
    const std::vector<QuestionTally> expected{
        {longest, 2, 1, 67},        {longestButOne, 0, 1, 0}, {sixteen, 1, 1, 50},
        {sixteen + "Q", 1, 0, 100}, {"", 1, 0, 100},          {"x", 0, 2, 0},
    };
    QCOMPARE(table.entries, expected);
}

// The mean is written with at most two decimals and no trailing zeros: 13 / 3 gives 4,33, 7 / 2
// gives 3,5 and 4 stays 4. The separator changes the text of the mean and nothing else.
void ResultsLogicTest::journalFigures_data() {
    QTest::addColumn<QList<int>>("grades");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QList<int>>("counts");  // fives, fours, threes, twos
    QTest::addRow("5 4 4 comma") << QList<int>{5, 4, 4} << QChar(u',') << "4,33" << 100
                                 << QList<int>{1, 2, 0, 0};
    QTest::addRow("5 4 4 point") << QList<int>{5, 4, 4} << QChar(u'.') << "4.33" << 100
                                 << QList<int>{1, 2, 0, 0};
    QTest::addRow("5 2") << QList<int>{5, 2} << QChar(u',') << "3,5" << 50
                         << QList<int>{1, 0, 0, 1};
    QTest::addRow("all 4") << QList<int>{4, 4, 4} << QChar(u',') << "4" << 100
                           << QList<int>{0, 3, 0, 0};
    QTest::addRow("4 3 3") << QList<int>{4, 3, 3} << QChar(u',') << "3,33" << 33
                           << QList<int>{0, 1, 2, 0};
    // The sum is 25 over 8 grades, a mean of 3.125. Three good grades of 8 are 37.5 percent, and
    // the half goes to the even 38.
    QTest::addRow("quality 37.5") << QList<int>{5, 5, 5, 2, 2, 2, 2, 2} << QChar(u',') << "3,12"
                                  << 38 << QList<int>{3, 0, 0, 5};
    // The mean is 19 / 8 = 2.375 and must read 2,37: further decimals are cut off, not rounded.
    // Quality is rounded instead, from 12.5 to the even 12.
    QTest::addRow("quality 12.5") << QList<int>{5, 2, 2, 2, 2, 2, 2, 2} << QChar(u',') << "2,37"
                                  << 12 << QList<int>{1, 0, 0, 7};
    // A grade of 1 has no counter of its own, but it enters the mean, (1 + 5) / 2 = 3, and the
    // number of records that quality is divided by.
    QTest::addRow("other grades") << QList<int>{1, 5} << QChar(u',') << "3" << 50
                                  << QList<int>{1, 0, 0, 0};
}

void ResultsLogicTest::journalFigures() {
    QFETCH(QList<int>, grades);
    QFETCH(QChar, separator);
    QFETCH(QString, mean);
    QFETCH(int, quality);
    QFETCH(QList<int>, counts);
    const auto figures = journal_figures::compute(journalOf(grades));
    QCOMPARE(figures.records, int(grades.size()));
    QCOMPARE(journal_figures::meanText(figures, separator), mean);
    QCOMPARE(journal_figures::qualityPercent(figures), quality);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    QCOMPARE((QList<int>{figures.fives, figures.fours, figures.threes, figures.twos}), counts);
}

void ResultsLogicTest::invalidGradeEndsComputation() {
    auto records = journalOf({5, 4});
    // Put after two valid grades to show that one unreadable grade ends the whole computation and
    // is not skipped.
    records.push_back(JournalRecord{"02.09.2026", "Ученик", ""});
    try {
        journal_figures::compute(records);
        // Reached only when compute returns normally, so an empty grade taken for a number fails
        // the test.
        QFAIL("an empty grade must not convert");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("'' is not a valid integer value"));
    }
    // A grade with a blank converts but is not "4" or "5" as written.
    records.back().grade = " 5";
    // The grades are now "5", "4" and " 5". The count of fives goes by the converted number and
    // finds two; good goes by the text as written and finds "5" and "4", also two, leaving out "
    // 5".
    const auto figures = journal_figures::compute(records);
    QCOMPARE(figures.fives, 2);
    QCOMPARE(figures.good, 2);
}

void ResultsLogicTest::journalLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString start = QStringLiteral("21.12.2006 ----- ");
    QTest::addRow("empty name") << QString()
                                << start + QStringLiteral("?? ??") + QString(25, u'-') +
                                       QStringLiteral("5");
    QTest::addRow("11 characters")
        << QStringLiteral("Иванов Петя")
        << start + QStringLiteral("Иванов Петя") + QString(19, u'-') + QStringLiteral("5");
    const QString thirty = QStringLiteral("Константинопольский Владислав ");
    QTest::addRow("30 characters") << thirty << start + thirty + QStringLiteral("5");
    const QString forty = QStringLiteral("Александра Константиновна Преображенска");
    QTest::addRow("40 characters")
        << forty + QStringLiteral("я") << start + forty + QStringLiteral("я5");
}

void ResultsLogicTest::journalLine() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Encoded to one byte per character, so that the padding counts characters. In UTF-8 the 10
    // letters and the blank of "Иванов Петя" would take 21 bytes and get too few hyphens.
    const JournalRecord record{"21.12.2006", cp1251::encode(name), "5"};
    QCOMPARE(cp1251::decode(journal_lines::line(record)), expected);
    // The same record twice must give two lines, since equal records are separate grades. The
    // lines come back already decoded from CP1251.
    QCOMPARE(journal_lines::lines({record, record}), (QStringList{expected, expected}));
}

QTEST_MAIN(ResultsLogicTest)
#include "tst_results_logic.moc"
