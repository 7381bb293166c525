// The results computations: rounding, the question tally and its ordering, the journal figures
// and the journal lines.

#include <QElapsedTimer>
#include <QtTest>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "results/journal_figures.h"
#include "results/journal_lines.h"
#include "results/percent.h"
#include "results/question_statistics.h"

namespace {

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

std::vector<JournalRecord> journalOf(const QList<int>& grades) {
    std::vector<JournalRecord> records;
    for (int grade : grades) {
        records.push_back(JournalRecord{"01.09.2026", "Ученик", std::to_string(grade)});
    }
    return records;
}

QStringList texts(const QuestionTable& table) {
    QStringList result;
    for (const QuestionTally& entry : table.entries) {
        result << QString::fromStdString(entry.questionText);
    }
    return result;
}

}  // namespace

class ResultsLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();
    void tallyGroupsByExactTextInFirstOrder();
    void tallyIsLinearInRecords();
    void listSkipsAllRightQuestions();
    void orderingIsTheExchangeSort_data();
    void orderingIsTheExchangeSort();
    void journalFigures_data();
    void journalFigures();
    void invalidGradeEndsComputation();
    void journalLine_data();
    void journalLine();
};

void ResultsLogicTest::percentRoundsHalvesToEven_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("expected");
    QTest::addRow("1 of 8") << 1 << 8 << 12;
    QTest::addRow("3 of 8") << 3 << 8 << 38;
    QTest::addRow("5 of 8") << 5 << 8 << 62;
    QTest::addRow("23 of 40") << 23 << 40 << 58;
    QTest::addRow("109 of 200") << 109 << 200 << 54;
    QTest::addRow("1 of 3") << 1 << 3 << 33;
    QTest::addRow("2 of 3") << 2 << 3 << 67;
    QTest::addRow("all") << 7 << 7 << 100;
    QTest::addRow("none") << 0 << 9 << 0;
    QTest::addRow("nothing counted") << 0 << 0 << 0;
    QTest::addRow("large") << 1999999999 << 2000000000 << 100;
}

void ResultsLogicTest::percentRoundsHalvesToEven() {
    QFETCH(int, part);
    QFETCH(int, whole);
    QFETCH(int, expected);
    QCOMPARE(percent::halfEven(part, whole), expected);
}

void ResultsLogicTest::tallyGroupsByExactTextInFirstOrder() {
    std::vector<StatisticsRecord> records{
        outcome("B", "n"),  outcome("A", "y"), outcome("B ", "y"), outcome("B", "y"),
        outcome("b", "n"),  outcome("A", "n"), outcome("B", "y"),  outcome("C", "x"),
        outcome("A", "yy"), outcome("C", ""),
    };
    const QuestionTable table = question_statistics::tally(records);
    const std::vector<QuestionTally> expected{
        {"B", 2, 1, 67}, {"A", 1, 1, 50}, {"B ", 1, 0, 100}, {"b", 0, 1, 0}, {"C", 0, 0, 0},
    };
    QCOMPARE(table.entries, expected);
}

void ResultsLogicTest::tallyIsLinearInRecords() {
    // A school year of distinct questions: a pairwise scan would take minutes here.
    std::vector<StatisticsRecord> records;
    constexpr int kQuestions = 150000;
    for (int round = 0; round < 2; ++round) {
        for (int q = 0; q < kQuestions; ++q) {
            records.push_back(
                outcome("Вопрос номер " + std::to_string(q), (q + round) % 2 ? "y" : "n"));
        }
    }
    QElapsedTimer timer;
    timer.start();
    const QuestionTable table = question_statistics::tally(records);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(table.entries.size(), std::size_t(kQuestions));
    QCOMPARE(table.entries.back().questionText, "Вопрос номер " + std::to_string(kQuestions - 1));
    QCOMPARE(table.entries.back().percentRight, 50);
}

void ResultsLogicTest::listSkipsAllRightQuestions() {
    std::vector<StatisticsRecord> records;
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 1", 3, 0);  // "Вопрос 1" in CP1251, all right
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 2", 1, 7);
    add(records, "\xC2\xEE\xEF\xF0\xEE\xF1 3", 0, 2);
    const QuestionTable table = question_statistics::tally(records);
    const QString tallySeparator(215, QLatin1Char('_'));
    QCOMPARE(
        question_statistics::listLines(table, question_statistics::kTallySeparatorLength),
        (QStringList{QStringLiteral("Вопрос 2"), QStringLiteral("Ответили  12%"), tallySeparator,
                     QStringLiteral("Вопрос 3"), QStringLiteral("Ответили  0%"), tallySeparator}));
    QCOMPARE(
        question_statistics::listLines(table, question_statistics::kOrderSeparatorLength).at(2),
        QString(213, QLatin1Char('_')));

    QuestionTable allRight;
    allRight.entries = {{"A", 2, 0, 100}, {"B", 1, 0, 100}};
    question_statistics::orderByPercent(allRight);
    QVERIFY(question_statistics::listLines(allRight, 213).isEmpty());
}

void ResultsLogicTest::orderingIsTheExchangeSort_data() {
    QTest::addColumn<QList<int>>("percents");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("50 50 20") << QList<int>{50, 50, 20} << QStringList{"C", "B", "A"};
    QTest::addRow("40 10 30") << QList<int>{40, 10, 30} << QStringList{"B", "C", "A"};
    // A stable sort would give B D A C: the exchanges with D reverse A and C.
    QTest::addRow("20 10 20 10") << QList<int>{20, 10, 20, 10} << QStringList{"B", "D", "C", "A"};
    QTest::addRow("sorted") << QList<int>{0, 5, 5, 90} << QStringList{"A", "B", "C", "D"};
    QTest::addRow("one") << QList<int>{70} << QStringList{"A"};
    QTest::addRow("empty") << QList<int>{} << QStringList{};
}

void ResultsLogicTest::orderingIsTheExchangeSort() {
    QFETCH(QList<int>, percents);
    QFETCH(QStringList, expected);
    QuestionTable table;
    for (qsizetype i = 0; i < percents.size(); ++i) {
        table.entries.push_back({std::string(1, char('A' + i)), 1, 1, percents[i]});
    }
    question_statistics::orderByPercent(table);
    QCOMPARE(texts(table), expected);
    question_statistics::orderByPercent(table);
    QCOMPARE(texts(table), expected);
}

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
    QTest::addRow("quality 37.5") << QList<int>{5, 5, 5, 2, 2, 2, 2, 2} << QChar(u',') << "3,12"
                                  << 38 << QList<int>{3, 0, 0, 5};
    QTest::addRow("quality 12.5") << QList<int>{5, 2, 2, 2, 2, 2, 2, 2} << QChar(u',') << "2,37"
                                  << 12 << QList<int>{1, 0, 0, 7};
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
    QCOMPARE((QList<int>{figures.fives, figures.fours, figures.threes, figures.twos}), counts);
}

void ResultsLogicTest::invalidGradeEndsComputation() {
    auto records = journalOf({5, 4});
    records.push_back(JournalRecord{"02.09.2026", "Ученик", ""});
    try {
        journal_figures::compute(records);
        QFAIL("an empty grade must not convert");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("'' is not a valid integer value"));
    }
    // A grade with a blank converts but is not "4" or "5" as written.
    records.back().grade = " 5";
    const auto figures = journal_figures::compute(records);
    QCOMPARE(figures.fives, 2);
    QCOMPARE(figures.good, 2);
}

void ResultsLogicTest::journalLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString start = QStringLiteral("21.12.2006 ----- ");
    QTest::addRow("empty name") << QString() << start + "?? ??" + QString(25, u'-') + "5";
    QTest::addRow("11 characters")
        << QStringLiteral("Иванов Петя")
        << start + QStringLiteral("Иванов Петя") + QString(19, u'-') + "5";
    const QString thirty = QStringLiteral("Константинопольский Владислав ");
    QTest::addRow("30 characters") << thirty << start + thirty + "5";
    const QString forty = QStringLiteral("Александра Константиновна Преображенска");
    QTest::addRow("40 characters") << forty + "я" << start + forty + "я5";
}

void ResultsLogicTest::journalLine() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const JournalRecord record{"21.12.2006", cp1251::encode(name), "5"};
    QCOMPARE(cp1251::decode(journal_lines::line(record)), expected);
    QCOMPARE(journal_lines::lines({record, record}), (QStringList{expected, expected}));
}

QTEST_MAIN(ResultsLogicTest)
#include "tst_results_logic.moc"
