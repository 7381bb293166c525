// SPDX-License-Identifier: GPL-3.0-or-later
// The item analysis figures on hand-made sessions (worked out in analysis_fixture.h and below):
// asked and right counts, the two groups with their ties, the discrimination index without the
// question itself, the review mark, the answers' shares and questions with missing answers.

#include <QtTest>
#include <algorithm>
#include <random>

#include "analysis/item_analysis.h"
#include "analysis_fixture.h"
#include "core/run_time_error.h"
#include "testing/results_files.h"
#include "work_fixture.h"

using item_analysis::Share;

namespace {

// Session bytes are built from the fixture, written as the sessions file of a temporary working
// folder and read back through analyse(), so these tests cover reading as well as arithmetic.
// Group size and review mark are derived from numbers alone and are tested without a file. The
// helpers pick figures out of an Analysis for comparison. figuresOf throws when a text is absent,
// so a lost question cannot pass for one with zero counts, and the reference it returns points
// into the Analysis, which must outlive it.
const item_analysis::QuestionFigures& figuresOf(const item_analysis::Analysis& analysis,
                                                const std::string& question) {
    for (const auto& figures : analysis.questions) {
        if (figures.question == question) {
            return figures;
        }
    }
    throw std::runtime_error("no figures for " + question);
}

bool near(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

// The figures that may not depend on the order in which the students sat.
bool sameFigures(const item_analysis::QuestionFigures& a, const item_analysis::QuestionFigures& b) {
    return a.question == b.question && a.asked == b.asked && a.right == b.right &&
           a.answers == b.answers && a.topRight == b.topRight && a.bottomRight == b.bottomRight;
}

// A session with its own questions per student, as a time-out leaves it.
SessionRecord sessionOf(const std::string& student, int perStudent,
                        const std::vector<analysis_fixture::Ask>& asks) {
    SessionRecord record = analysis_fixture::session(student, asks);
    record.questionsPerStudent = perStudent;
    return record;
}

struct ExpectedGroups {
    std::string question;
    Share top;
    Share bottom;
    std::optional<double> index;
    bool review;
};

// Keeps the stored order of the answers, so a comparison with a list also checks how many answers
// there are.
std::vector<int> chosenCounts(const item_analysis::QuestionFigures& figures) {
    std::vector<int> counts;
    for (const auto& answer : figures.answers) {
        counts.push_back(answer.chosenBy);
    }
    return counts;
}

}  // namespace

class ItemAnalysisTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handMadeSessions_data();
    void handMadeSessions();
    void shortTests_data();
    void shortTests();
    void orderOfSittingChangesNothing();
    void missingAnswersAreNoAnswers();
    void groupSizeRounds_data();
    void groupSizeRounds();
    void reviewMarkIsExact_data();
    void reviewMarkIsExact();
    void answersFollowTheirTexts();
    void repeatedTextsCountOncePerStudent();
    void noSessions();
};

// Both rows hold the same eight whole sessions, so one table of expected figures serves for both
// and only the damage count differs.
void ItemAnalysisTest::handMadeSessions_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("damaged");
    const QByteArray sessions = analysis_fixture::bytesOf(analysis_fixture::eightSessions());
    QTest::addRow("eight sessions") << sessions << qint64{0};
    // A damaged record and a fragment at the end are left out, and change nothing else.
    QByteArray broken = analysis_fixture::session("X", {{'A', "2"}}).encode();
    // Clearing the mark makes the record unreadable but keeps its length, so the records after it
    // still start at multiples of kSize.
    broken[SessionRecord::kMarkField] = 0;
    // The broken record becomes the fourth, between S3 and S4. The 100 trailing bytes are less
    // than a record and count as one more, which gives 2.
    QTest::addRow("with a damaged record and a fragment")
        << sessions.left(3 * SessionRecord::kSize) + broken +
               sessions.mid(3 * SessionRecord::kSize) + QByteArray(100, 'z')
        << qint64{2};
}

void ItemAnalysisTest::handMadeSessions() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, damaged);
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, file);
    const item_analysis::Analysis analysis = item_analysis::analyse(work.folder);
    QCOMPARE(analysis.sessions, qint64{8});
    QCOMPARE(analysis.damaged, damaged);
    QCOMPARE(analysis.groupSize, qint64{2});

    std::vector<std::string> order;
    for (const auto& figures : analysis.questions) {
        order.push_back(figures.question);
    }
    QCOMPARE(order, (std::vector<std::string>{"Question A", "Question B", "Question C",
                                              "Question D", "Question E"}));

    struct Expected {
        const char* question;
        int asked;
        int right;
        Share top;
        Share bottom;
        std::optional<double> index;
        bool review;
        std::vector<int> chosen;  // answers 1..4
    };
    const Expected table[] = {
        {"Question A", 6, 4, {1, 1}, {3, 5, 5}, 0.4, false, {4, 1, 1, 0}},
        {"Question B", 6, 2, {2, 6, 3}, {1, 3, 3}, 0.0, true, {2, 2, 0, 1}},
        {"Question C", 7, 5, {0, 4, 3}, {2, 2}, -1.0, true, {5, 0, 2, 0}},
        {"Question D", 4, 2, {1, 1}, {1, 3, 3}, 2.0 / 3.0, false, {1, 4, 0, 3}},
        {"Question E", 1, 1, {0, 0}, {0, 0}, std::nullopt, false, {1, 0, 0, 0}},
    };
    for (const Expected& expected : table) {
        const auto& figures = figuresOf(analysis, expected.question);
        QVERIFY2(figures.asked == expected.asked, expected.question);
        QVERIFY2(figures.right == expected.right, expected.question);
        QVERIFY2(figures.topRight == expected.top, expected.question);
        QVERIFY2(figures.bottomRight == expected.bottom, expected.question);
        QVERIFY2(near(figures.discrimination(), expected.index), expected.question);
        QVERIFY2(figures.forReview() == expected.review, expected.question);
        QVERIFY2(chosenCounts(figures) == expected.chosen, expected.question);
    }
    const auto& d = figuresOf(analysis, "Question D");
    QCOMPARE(d.answers[0].text, std::string("D1"));
    std::vector<bool> right;
    for (const auto& answer : d.answers) {
        right.push_back(answer.right);
    }
    QCOMPARE(right, (std::vector<bool>{false, true, false, true}));
}

void ItemAnalysisTest::shortTests_data() {
    using analysis_fixture::Ask;
    QTest::addColumn<std::vector<SessionRecord>>("sessions");
    QTest::addColumn<std::vector<ExpectedGroups>>("expected");
    // Three questions, the right answer 1. X and Y follow the students' knowledge; G is right
    // for S1 and S3 and wrong for S2 and S4, a pure guess. Groups of round(1.08) = 1.
    //   G  standing without it: S1 2/2, S2 2/2, S3 0/2, S4 0/2; the one place of each group
    //      is shared by a tie of two, each 1/2: top right S1 of S1 S2, 1/2; bottom right S3 of
    //      S3 S4, 1/2; index 0, for review. Counted in the score, S1 (3) and S4 (0) alone made
    //      the groups and G's index was 1.
    //   X  standing: S1 2/2, S2 1/2, S3 1/2, S4 0/2: top S1 right, bottom S4 wrong: index 1.
    QTest::addRow("pure guess") << std::vector<SessionRecord>{
        analysis_fixture::session("S1", {{'X', "1"}, {'Y', "1"}, {'G', "1"}}),
        analysis_fixture::session("S2", {{'X', "1"}, {'Y', "1"}, {'G', "2"}}),
        analysis_fixture::session("S3", {{'X', "2"}, {'Y', "2"}, {'G', "1"}}),
        analysis_fixture::session("S4", {{'X', "2"}, {'Y', "2"}, {'G', "2"}}),
    } << std::vector<ExpectedGroups>{
        {"Question G", {1, 2, 2}, {1, 2, 2}, 0.0, true},
        {"Question X", {1, 1}, {0, 1}, 1.0, false},
        {"Question Y", {1, 1}, {0, 1}, 1.0, false},
    };
    // S2's time ran out after two of its three questions; the third counts as asked and wrong.
    // Groups of round(0.54) = 1.
    //   X  standing: S1 2/2, S2 1/2 (Y right, the unanswered one wrong): top S1 right, bottom
    //      S2 wrong: index 1. Leaving the unanswered one out, S2 would stand at 1/1, tied.
    //   Y  standing: S1 2/2, S2 0/2: both right, index 0.
    //   Z  S1 alone asked it; S2 stands by its score 1/3 and is the bottom group: no index.
    QTest::addRow("time-out") << std::vector<SessionRecord>{
        analysis_fixture::session("S1", {{'X', "1"}, {'Y', "1"}, {'Z', "1"}}),
        sessionOf("S2", 3, {{'X', "2"}, {'Y', "1"}}),
    } << std::vector<ExpectedGroups>{
        {"Question X", {1, 1}, {0, 1}, 1.0, false},
        {"Question Y", {1, 1}, {1, 1}, 0.0, true},
        {"Question Z", {1, 1}, {0, 0}, std::nullopt, false},
    };
}

void ItemAnalysisTest::shortTests() {
    QFETCH(std::vector<SessionRecord>, sessions);
    QFETCH(std::vector<ExpectedGroups>, expected);
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(sessions));
    const item_analysis::Analysis analysis = item_analysis::analyse(work.folder);
    QCOMPARE(analysis.questions.size(), expected.size());
    for (const ExpectedGroups& groups : expected) {
        const auto& figures = figuresOf(analysis, groups.question);
        const char* name = groups.question.c_str();
        QVERIFY2(figures.topRight == groups.top, name);
        QVERIFY2(figures.bottomRight == groups.bottom, name);
        QVERIFY2(near(figures.discrimination(), groups.index), name);
        QVERIFY2(figures.forReview() == groups.review, name);
    }
}

// Students with equal standings share the places at a group's edge, so any order of sitting
// gives the same figures.
void ItemAnalysisTest::orderOfSittingChangesNothing() {
    const std::vector<SessionRecord> sessions = analysis_fixture::eightSessions();
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(sessions));
    const item_analysis::Analysis inFileOrder = item_analysis::analyse(work.folder);

    std::vector<std::vector<SessionRecord>> orders;
    orders.emplace_back(sessions.rbegin(), sessions.rend());
    std::mt19937 random(26);
    for (int i = 0; i < 20; ++i) {
        std::vector<SessionRecord> shuffled = sessions;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        orders.push_back(shuffled);
    }
    for (const std::vector<SessionRecord>& order : orders) {
        work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(order));
        const item_analysis::Analysis analysis = item_analysis::analyse(work.folder);
        QCOMPARE(analysis.questions.size(), inFileOrder.questions.size());
        for (const auto& figures : inFileOrder.questions) {
            QVERIFY2(sameFigures(figuresOf(analysis, figures.question), figures),
                     figures.question.c_str());
        }
    }
}

// A true/false question and one whose second and fourth answers are missing: only the answers
// there are listed and counted.
void ItemAnalysisTest::missingAnswersAreNoAnswers() {
    std::vector<SessionRecord> sessions = {
        analysis_fixture::session("S1", {{'T', "1"}, {'M', "3"}}),
        analysis_fixture::session("S2", {{'T', "2"}, {'M', "1"}}),
    };
    for (SessionRecord& session : sessions) {
        session.questions[0].answers = {"True", "False", "", ""};
        session.questions[1].answers[1].clear();
        session.questions[1].answers[3].clear();
        session.questions[1].key = analysis_fixture::bits("3");
        session.questions[1].right = session.questions[1].chosen == session.questions[1].key;
    }
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(sessions));
    const auto analysis = item_analysis::analyse(work.folder);
    QCOMPARE(figuresOf(analysis, "Question T").answers,
             (std::vector<item_analysis::AnswerFigures>{{"True", true, 1}, {"False", false, 1}}));
    QCOMPARE(figuresOf(analysis, "Question M").answers,
             (std::vector<item_analysis::AnswerFigures>{{"M1", false, 1}, {"M3", true, 1}}));
}

// The group is 27 % of the sessions, rounded with halves going up: 50 gives 13.5 and so 14. One
// session gives 0.27, yet the group still has one member; zero is left for no sessions at all.
void ItemAnalysisTest::groupSizeRounds_data() {
    QTest::addColumn<qint64>("sessions");
    QTest::addColumn<qint64>("size");
    QTest::addRow("none") << qint64{0} << qint64{0};
    QTest::addRow("one") << qint64{1} << qint64{1};
    QTest::addRow("five, 1.35") << qint64{5} << qint64{1};
    QTest::addRow("six, 1.62") << qint64{6} << qint64{2};
    QTest::addRow("ten, 2.7") << qint64{10} << qint64{3};
    QTest::addRow("fifty, 13.5 up") << qint64{50} << qint64{14};
    QTest::addRow("a hundred") << qint64{100} << qint64{27};
}

void ItemAnalysisTest::groupSizeRounds() {
    QFETCH(qint64, sessions);
    QFETCH(qint64, size);
    QCOMPARE(item_analysis::groupSize(sessions), size);
}

// 0.6 - 0.4 and 0.7 - 0.5 are 0.2 exactly, which floating point makes 0.19999...: not for
// review.
void ItemAnalysisTest::reviewMarkIsExact_data() {
    QTest::addColumn<Share>("top");
    QTest::addColumn<Share>("bottom");
    QTest::addColumn<bool>("review");
    QTest::addRow("3/5 - 2/5") << Share{3, 5} << Share{2, 5} << false;
    QTest::addRow("7/10 - 1/2") << Share{7, 10} << Share{1, 2} << false;
    // The difference is about 0.17, below the 0.2 limit, so the question is marked.
    QTest::addRow("1/2 - 1/3") << Share{1, 2} << Share{1, 3} << true;
    QTest::addRow("equal") << Share{1, 4} << Share{2, 8} << true;
    QTest::addRow("negative") << Share{0, 3} << Share{1, 3} << true;
    // Without a share in one of the groups there is no index to compare with 0.2, so the mark
    // stays off, here and in the next row.
    QTest::addRow("top group never asked") << Share{0, 0} << Share{0, 2} << false;
    QTest::addRow("bottom group never asked") << Share{2, 2} << Share{0, 0} << false;
}

void ItemAnalysisTest::reviewMarkIsExact() {
    QFETCH(Share, top);
    QFETCH(Share, bottom);
    QFETCH(bool, review);
    // Only the two shares are filled in, because the mark is worked out from them.
    item_analysis::QuestionFigures figures;
    figures.topRight = top;
    figures.bottomRight = bottom;
    QCOMPARE(figures.forReview(), review);
}

// The same question text with one answer corrected between sessions: the corrected answer is
// an answer of its own, after the four first seen.
void ItemAnalysisTest::answersFollowTheirTexts() {
    std::vector<SessionRecord> sessions = {
        analysis_fixture::session("S1", {{'A', "2"}}),
        analysis_fixture::session("S2", {{'A', "2"}}),
    };
    // The question text stays the same, so both sessions still belong to one question; only the
    // second answer differs in S2.
    sessions[1].questions[0].answers[1] = "A2 corrected";
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(sessions));
    const auto analysis = item_analysis::analyse(work.folder);
    QCOMPARE(analysis.questions.size(), std::size_t{1});
    const auto& figures = analysis.questions[0];
    std::vector<std::string> texts;
    for (const auto& answer : figures.answers) {
        texts.push_back(answer.text);
    }
    QCOMPARE(texts, (std::vector<std::string>{"A1", "A2", "A3", "A4", "A2 corrected"}));
    // Both students chose position 2, but the texts there differ, so each text gets one choice
    // instead of A2 getting two.
    QCOMPARE(chosenCounts(figures), (std::vector<int>{0, 1, 0, 0, 1}));
}

// A bank may hold one text twice, as a question or as two answers of one question. A student
// asked it twice is still one student, and two answers with one text are one answer, chosen
// and right when either is: no count passes the sessions or the students asked.
void ItemAnalysisTest::repeatedTextsCountOncePerStudent() {
    std::vector<SessionRecord> sessions = {
        analysis_fixture::session("S1", {{'A', "1"}, {'A', "2"}, {'B', "12"}}),
        analysis_fixture::session("S2", {{'B', "2"}}),
    };
    for (SessionRecord& session : sessions) {
        for (AskedQuestion& question : session.questions) {
            if (question.question == "Question B") {
                question.answers[1] = question.answers[0];  // B1, B1, B3, B4
                question.key = analysis_fixture::bits("2");
            }
        }
    }
    TempWork work;
    work.writeBytes(results_files::kSessionsFile, analysis_fixture::bytesOf(sessions));
    const auto analysis = item_analysis::analyse(work.folder);
    QCOMPARE(analysis.sessions, qint64{2});

    const auto& a = figuresOf(analysis, "Question A");
    QCOMPARE(a.asked, 1);
    QCOMPARE(a.right, 1);  // the first asking, answered right, counts
    QCOMPARE(chosenCounts(a), (std::vector<int>{1, 0, 0, 0}));
    // Both askings of A are left out of S1's standing for it: 0 right of the 1 other question,
    // tied with S2's 0 of 3, so each is half of the group of one.
    QCOMPARE(a.topRight, (Share{1, 1, 2}));

    const auto& b = figuresOf(analysis, "Question B");
    QCOMPARE(b.asked, 2);
    std::vector<std::string> texts;
    for (const auto& answer : b.answers) {
        texts.push_back(answer.text);
    }
    QCOMPARE(texts, (std::vector<std::string>{"B1", "B3", "B4"}));
    QCOMPARE(chosenCounts(b), (std::vector<int>{2, 0, 0}));
    QVERIFY(b.answers[0].right);
}

// An old working folder without sessions.dat has nothing to analyse; a folder in its place is
// reported.
void ItemAnalysisTest::noSessions() {
    TempWork work;
    const auto analysis = item_analysis::analyse(work.folder);
    QCOMPARE(analysis.sessions, qint64{0});
    QCOMPARE(analysis.groupSize, qint64{0});
    QVERIFY(analysis.questions.empty());
    // A folder of that name exists but cannot be read as a file, which must be told apart from a
    // file that is absent.
    QVERIFY(QDir(work.folder.path()).mkdir(results_files::kSessionsFile));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, item_analysis::analyse(work.folder));
}

// The analysis needs no widgets, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(ItemAnalysisTest)
#include "tst_item_analysis.moc"
