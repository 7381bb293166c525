// SPDX-License-Identifier: GPL-3.0-or-later
// The session logic: key, draw, scoring, grading, the checks before a start, the finish with
// its records, the review pages and the countdown.

#include <QtTest>
#include <random>
#include <set>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "fakes.h"
#include "settings/settings_files.h"
#include "settings/settings_state.h"
#include "testing/countdown.h"
#include "testing/grading.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "testing/session_draw.h"
#include "testing/session_verdict.h"
#include "work_fixture.h"

namespace {

using Ranges = std::array<std::string, 4>;

// A session of the given questions, with every question asked in bank order and every answer
// left in place (a random source with nothing scripted always takes the first choice).
struct Sitting {
    Sitting(std::vector<QuestionRecord> questions, int perStudent,
            Ranges ranges = {"3-3", "2-2", "1-1", "0-0"}, std::deque<int> script = {}) {
        random.script = std::move(script);
        plan.questions = std::move(questions);
        plan.questionsPerStudent = perStudent;
        plan.gradeRanges = std::move(ranges);
        plan.drawable = static_cast<int>(plan.questions.size());
        state.studentName = "Pupil";
        state.sessionDate = "21.12.2026";
        session::begin(state, plan, random);
    }

    // Answers the current question by radio button or by the given ticked boxes.
    void answerWith(int radio, std::initializer_list<int> boxes = {}) {
        // The order is fixed: the question is prepared, then boxes are ticked, then the answer is
        // scored. answer also moves on to the next question, so a box ticked after it would belong
        // to the wrong one.
        session::prepareCurrentQuestion(state);
        for (int box : boxes) {
            session::setTicked(state, box, true);
        }
        session::answer(state, radio);
    }

    // Each step adds a word to calls, so a test can check the order in which finish runs them. The
    // steps hold a pointer to this object and are used only during the call.
    session::FinishResult finish(const WorkFolder& folder) {
        session::FinishSteps steps;
        steps.stopCountdown = [this] { calls.push_back("stop"); };
        steps.closeAnswers = [this] { calls.push_back("close"); };
        steps.showGrade = [this](const std::string& grade) { calls.push_back("grade " + grade); };
        return session::finish(state, folder, calendar, steps);
    }

    session::StartPlan plan;
    SessionState state;
    ScriptedRandom random;
    FixedCalendar calendar;
    std::vector<std::string> calls;
};

StatisticsRecord statistic(const std::string& text, const std::string& outcome) {
    // The date is one day later than the sessionDate set by Sitting. Statistics are dated by the
    // calendar at the finish and the journal by the session, and the different days keep the two
    // from being confused.
    return StatisticsRecord{1, text, outcome, "22.12.2026"};
}

// The count is text, as in the settings record, so a test can also store something that is no
// number.
void writeSettings(TempWork& work, const std::string& count, const Ranges& ranges) {
    settings_files::saveTestSettings(
        work.folder, TestSettingsRecord{count, ranges[0], ranges[1], ranges[2], ranges[3]});
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionKey_data();
    void sessionKey();
    void drawsWithoutRepetition();
    void drawAndShuffleTakeFromWhatIsLeft();
    void shuffleOfPresentAnswers_data();
    void shuffleOfPresentAnswers();
    void shortQuestionsShowAndRecordOnlyTheirAnswers();
    void scoring_data();
    void scoring();
    void parseGradeRange_data();
    void parseGradeRange();
    void grading_data();
    void grading();
    void startChecks_data();
    void startChecks();
    void startChecksReportMissingFiles_data();
    void startChecksReportMissingFiles();
    void startRefusesUnanswerableQuestion_data();
    void startRefusesUnanswerableQuestion();
    void finishWritesRecordsInOrder();
    void timeOutRecordsOnlyAnsweredQuestions();
    void questionsOfOneTextKeepTheirOwnOutcomes();
    void finishWithResultsFileGoneRecordsNothing_data();
    void finishWithResultsFileGoneRecordsNothing();
    void reviewPages();
    void reviewOfQuestionWithoutCorrectAnswer();
    void verdictGivesTheSessionOfTheKeys_data();
    void verdictGivesTheSessionOfTheKeys();
    void verdictOutcomesAreTheClasss_data();
    void verdictOutcomesAreTheClasss();
    void verdictOfAnotherSessionRefused();
    void countdownOfOneMinute();
    void announcedTimes_data();
    void announcedTimes();
    void countdownAnnouncements();
    void remainingTimeText_data();
    void remainingTimeText();
};

void SessionTest::sessionKey_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    // The permutation 3, 1, 4, 2 moves answer 1 to 3, 2 to 1, 3 to 4 and 4 to 2.
    QTest::addRow("single") << 1 << "3";
    QTest::addRow("single, last") << 4 << "2";
    // Answers 1 and 2 move to 3 and 1, and the digits are then sorted, giving 13 and not 31.
    // Ticked boxes can then be compared without regard to their order.
    QTest::addRow("multi, sorted after moving") << 12 << "13";
    QTest::addRow("all four") << 1234 << "1234";
    // The repeat is kept: 1, 1 and 3 move to 3, 3 and 4. Since a box can be ticked only once, such
    // a key cannot be matched.
    QTest::addRow("repeated digit") << 113 << "334";
    QTest::addRow("zero: unusable line") << 0 << "0";
    QTest::addRow("one digit outside 1-4") << 7 << "0";
    // Digits outside 1-4 are dropped, and a code with none left gets the key 0, the same as an
    // unusable line.
    QTest::addRow("no digit in 1-4") << 56 << "0";
    // The 5 is dropped and the 1 moves to 3, so this becomes a question with a single answer.
    QTest::addRow("one digit in 1-4 among others") << 15 << "3";
    QTest::addRow("negative") << -5 << "0";
    // Ten digits still fit into an int of 32 bits, whose largest value is 2147483647.
    QTest::addRow("ten digits") << 1111111111 << "3333333333";
}

void SessionTest::sessionKey() {
    QFETCH(int, code);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(session_draw::sessionKey(code, {3, 1, 4, 2})), key);
}

void SessionTest::drawsWithoutRepetition() {
    SeededMersenneRandom random(20261222);
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 200; ++round) {
        const std::vector<int> drawn = session_draw::drawQuestions(random, 12, 5);
        QCOMPARE(drawn.size(), std::size_t(5));
        const std::set<int> distinct(drawn.begin(), drawn.end());
        QCOMPARE(distinct.size(), std::size_t(5));
        QVERIFY(*distinct.begin() >= 1 && *distinct.rbegin() <= 12);

        // N = M: every question once.
        std::vector<int> all = session_draw::drawQuestions(random, 7, 7);
        orders.insert(all);
        std::sort(all.begin(), all.end());
        QCOMPARE(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

        std::array<int, 4> permutation = session_draw::shuffleAnswers(random);
        std::sort(permutation.begin(), permutation.end());
        QCOMPARE(permutation, (std::array<int, 4>{1, 2, 3, 4}));
        // Two answers there, in the first two positions whatever their bank places.
        std::array<int, 4> two = session_draw::shuffleAnswers(random, {false, true, false, true});
        QCOMPARE(two[0] + two[2], 0);
        std::sort(two.begin(), two.end());
        QCOMPARE(two, (std::array<int, 4>{0, 0, 1, 2}));
    }
    // The order really is random, not one fixed order.
    QVERIFY(orders.size() > 100);
}

void SessionTest::drawAndShuffleTakeFromWhatIsLeft() {
    ScriptedRandom random;
    // Each number is an index into what is left. For the draw, 2 takes 3 from 1 2 3 4, 0 takes 1
    // from 1 2 4, and 1 takes 4 from 2 4. The shuffle then uses 3, 2 and 0 to take 4, 3 and 1, and
    // the last answer, 2, comes from the unscripted first choice.
    random.script = {2, 0, 1, 3, 2, 0};
    QCOMPARE(session_draw::drawQuestions(random, 4, 3), (std::vector<int>{3, 1, 4}));
    // The upper bound shrinks by one with each draw, which is what rules out repetition without
    // drawing again.
    QCOMPARE(random.requests, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));
    QCOMPARE(session_draw::shuffleAnswers(random), (std::array<int, 4>{4, 3, 1, 2}));

    // One source serves the whole start: the draw, then one shuffle per question of the bank.
    Sitting sitting(sampleQuestions({1, 2, 3}), 2);
    // The draw makes two requests and each of the three questions makes four, 14 in all. The
    // question that was not drawn is shuffled too.
    QCOMPARE(sitting.random.requests.size(), std::size_t(2 + 3 * 4));
}

void SessionTest::shuffleOfPresentAnswers_data() {
    using Present = std::array<bool, 4>;
    using Permutation = std::array<int, 4>;
    QTest::addColumn<Present>("present");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<Permutation>("permutation");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addRow("four, as always") << Present{true, true, true, true} << QList<int>{3, 0, 1, 0}
                                     << Permutation{4, 1, 3, 2} << 4 << 13 << "34";
    QTest::addRow("third missing") << Present{true, true, false, true} << QList<int>{2, 0, 0}
                                   << Permutation{3, 1, 0, 2} << 3 << 14 << "23";
    QTest::addRow("true/false") << Present{true, true, false, false} << QList<int>{1, 0}
                                << Permutation{2, 1, 0, 0} << 2 << 1 << "2";
    QTest::addRow("first and last missing") << Present{false, true, true, false}
                                            << QList<int>{0, 0} << Permutation{0, 1, 2, 0} << 2
                                            << 13 << "2";
}

// The answers there share the first positions among themselves; a key digit naming a missing
// answer names no position.
void SessionTest::shuffleOfPresentAnswers() {
    using Present = std::array<bool, 4>;
    using Permutation = std::array<int, 4>;
    QFETCH(Present, present);
    QFETCH(QList<int>, script);
    QFETCH(Permutation, permutation);
    QFETCH(int, draws);
    QFETCH(int, code);
    QFETCH(QString, key);
    ScriptedRandom random;
    random.script.assign(script.begin(), script.end());
    const Permutation drawn = session_draw::shuffleAnswers(random, present);
    QCOMPARE(drawn, permutation);
    QCOMPARE(int(random.requests.size()), draws);
    for (int i = 0; i < draws; ++i) {
        QCOMPARE(random.requests[std::size_t(i)], std::make_pair(0, draws - 1 - i));
    }
    QCOMPARE(QString::fromStdString(session_draw::sessionKey(code, drawn)), key);
}

// A question lacking answers shows its answers in positions 1..n, takes no answer past them,
// and records its answers in the bank's order with an empty text for a missing one.
void SessionTest::shortQuestionsShowAndRecordOnlyTheirAnswers() {
    TempWork work;
    std::vector<QuestionRecord> questions = sampleQuestions({4, 23});
    questions[0].answer3.clear();
    questions[1].answer1.clear();
    questions[1].answer4.clear();
    Sitting sitting(questions, 2, {"2-2", "1-1", "0-0", "0-0"});
    // The unscripted source takes the first choice: the answers keep their order.
    QCOMPARE(sitting.random.requests.size(), std::size_t(2 + 3 + 2));
    const SessionQuestion& first = sitting.state.table[0];
    QCOMPARE(first.answers, (std::array<std::string, 4>{"A1", "B1", "D1", ""}));
    QCOMPARE(first.answerCount, 3);
    QCOMPARE(first.bankNumbers, (std::array<int, 4>{1, 2, 4, 0}));
    QCOMPARE(first.key, std::string("3"));
    const SessionQuestion& second = sitting.state.table[1];
    QCOMPARE(second.answers, (std::array<std::string, 4>{"B2", "C2", "", ""}));
    QCOMPARE(second.answerCount, 2);
    QCOMPARE(second.key, std::string("12"));

    sitting.answerWith(4);             // no answer there: nothing chosen
    sitting.answerWith(0, {1, 3, 2});  // the box past the answers counts for nothing
    QCOMPARE(sitting.state.chosen, (std::vector<std::string>{"", "12"}));
    QCOMPARE(sitting.state.rightCount, 1);

    const SessionRecord record = session::sessionRecord(sitting.state);
    QCOMPARE(record.questions[0].answers, (std::array<std::string, 4>{"A1", "B1", "", "D1"}));
    QCOMPARE(int(record.questions[0].key), 0b1000);
    QCOMPARE(int(record.questions[0].chosen), 0);
    QCOMPARE(record.questions[1].answers, (std::array<std::string, 4>{"", "B2", "C2", ""}));
    QCOMPARE(int(record.questions[1].chosen), 0b0110);

    QCOMPARE(sitting.finish(work.folder), session::FinishResult::Review);
    const session::ReviewPage page = session::nextReviewPage(sitting.state);
    QCOMPARE(page.correctAnswers, (std::vector<std::string>{"D1"}));
    QVERIFY(page.chosenAnswers.empty());
    QVERIFY(session::nextReviewPage(sitting.state).over);
}

void SessionTest::scoring_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<bool>("right");
    QTest::addRow("radio right") << 2 << 2 << QList<int>{} << true;
    QTest::addRow("radio wrong") << 2 << 3 << QList<int>{} << false;
    QTest::addRow("no radio selected") << 2 << 0 << QList<int>{} << false;
    // The boxes are ticked in the order 4, 2 to show that the order does not matter.
    QTest::addRow("boxes right") << 24 << 0 << QList<int>{4, 2} << true;
    QTest::addRow("one box missing") << 24 << 0 << QList<int>{2} << false;
    QTest::addRow("one box too many") << 24 << 0 << QList<int>{1, 2, 4} << false;
    QTest::addRow("no box ticked") << 24 << 0 << QList<int>{} << false;
    // The key is 113, while boxes 1 and 3 can give only 13.
    QTest::addRow("repeated digit never right") << 113 << 0 << QList<int>{1, 3} << false;
    QTest::addRow("no usable answer, radio 1") << 0 << 1 << QList<int>{} << false;
    // The key of an unusable line is 0 and so is the number for no radio button, yet the two must
    // not count as a match.
    QTest::addRow("no usable answer, no radio") << 0 << 0 << QList<int>{} << false;
}

void SessionTest::scoring() {
    QFETCH(int, code);
    QFETCH(int, radio);
    QFETCH(QList<int>, boxes);
    QFETCH(bool, right);
    // The second question keeps the session from ending with the first answer. In this sitting the
    // answers stay in place, so the key has the same digits as the code.
    Sitting sitting(sampleQuestions({code, 1}), 2);
    session::prepareCurrentQuestion(sitting.state);
    for (int box : boxes) {
        session::setTicked(sitting.state, box, true);
    }
    // A box ticked and unticked again counts as not ticked.
    if (boxes.isEmpty()) {
        // The rows for radio buttons come through here as well, so "radio right" also shows that a
        // box ticked and cleared does not spoil the answer.
        session::setTicked(sitting.state, 3, true);
        session::setTicked(sitting.state, 3, false);
    }
    session::answer(sitting.state, radio);
    QCOMPARE(sitting.state.rightCount, right ? 1 : 0);
    QCOMPARE(sitting.state.wrongList.size(), std::size_t(right ? 0 : 1));
    if (!right) {
        // A wrong answer is remembered by the question's position, counted from 1, which the
        // review uses later.
        QCOMPARE(sitting.state.wrongList[0].questionPos, 1);
    }
    QCOMPARE(sitting.state.currentNumber, 2);
    QCOMPARE(sitting.state.answered, 1);
}

void SessionTest::parseGradeRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("error");
    QTest::addRow("plain") << "18-20" << 18 << 20 << "";
    // A leading zero does not make the number octal.
    QTest::addRow("leading zeros") << "05-07" << 5 << 7 << "";
    QTest::addRow("leading spaces, text after a space") << "  4-5 x" << 4 << 5 << "";
    // Without a hyphen one side of the range is empty. The message therefore quotes an empty text
    // and not the 7.
    QTest::addRow("no hyphen") << "7" << 0 << 0 << "'' is not a valid integer value";
    QTest::addRow("empty") << "" << 0 << 0 << "'' is not a valid integer value";
    QTest::addRow("letter") << "a-5" << 0 << 0 << "'a' is not a valid integer value";
    // The text is split at the first hyphen only, which leaves 2-3 as the second number.
    QTest::addRow("second hyphen") << "1-2-3" << 0 << 0 << "'2-3' is not a valid integer value";
}

void SessionTest::parseGradeRange() {
    QFETCH(QString, text);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, error);
    try {
        const grading::GradeRange range = grading::parseGradeRange(text.toStdString());
        // Reached only if nothing was thrown, so a row that expects an error fails here. The other
        // way round, an unexpected error in a good row fails below, where its message is compared
        // with an empty text.
        QVERIFY2(error.isEmpty(), "a conversion error was expected");
        QCOMPARE(range.low, low);
        QCOMPARE(range.high, high);
    } catch (const RunTimeError& e) {
        QCOMPARE(e.message(), error);
    }
}

void SessionTest::grading_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QString>("grade");
    const QStringList usual{QStringLiteral("9-10"), QStringLiteral("7-8"), QStringLiteral("5-6"),
                            QStringLiteral("0-4")};
    QTest::addRow("in the 5 range") << 9 << 10 << usual << "5";
    QTest::addRow("in the 4 range") << 8 << 10 << usual << "4";
    QTest::addRow("in the 2 range") << 0 << 10 << usual << "2";
    // Ranges made for twenty questions while ten are asked: all right is still a 5.
    QTest::addRow("all right, 5 range above N")
        << 10 << 10
        << QStringList{QStringLiteral("18-20"), QStringLiteral("15-17"), QStringLiteral("10-14"),
                       QStringLiteral("0-9")}
        << QStringLiteral("5");
    QTest::addRow("one wrong, same ranges")
        << 9 << 10
        << QStringList{QStringLiteral("18-20"), QStringLiteral("15-17"), QStringLiteral("10-14"),
                       QStringLiteral("0-9")}
        << QStringLiteral("2");
    const QStringList gaps{QStringLiteral("9-10"), QStringLiteral("6-7"), QStringLiteral("4-4"),
                           QStringLiteral("1-2")};
    QTest::addRow("gap below 5") << 8 << 10 << gaps << "4";
    QTest::addRow("gap below 4") << 5 << 10 << gaps << "3";
    QTest::addRow("gap below 3") << 3 << 10 << gaps << "2";
    QTest::addRow("below every range") << 0 << 10 << gaps << "2";
}

void SessionTest::grading() {
    QFETCH(int, right);
    QFETCH(int, questions);
    QFETCH(QStringList, ranges);
    QFETCH(QString, grade);
    Ranges texts;
    for (int i = 0; i < 4; ++i) {
        texts[i] = ranges[i].toStdString();
    }
    QCOMPARE(QString::fromStdString(
                 grading::gradeFor(right, questions, grading::parseGradeRanges(texts))),
             grade);
}

void SessionTest::startChecks_data() {
    QTest::addColumn<int>("bankQuestions");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("perStudent");  // empty: fn.dat holds no record
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("drawable");
    using R = session::StartRefusal;
    // The refusal is stored as an int so that the column needs no meta type for the enum.
    QTest::addRow("ready") << 5 << 35 << "3" << int(R::None) << 5;
    QTest::addRow("N = M") << 5 << 35 << "5" << int(R::None) << 5;
    QTest::addRow("no settings") << 5 << 35 << "" << int(R::NoSettings) << 0;
    // A bank without questions is refused for the same reason as missing settings, not as too few
    // questions.
    QTest::addRow("empty bank") << 0 << 0 << "3" << int(R::NoSettings) << 0;
    QTest::addRow("N of 0") << 5 << 35 << "0" << int(R::NoSettings) << 0;
    QTest::addRow("N negative") << 5 << 35 << "-2" << int(R::NoSettings) << 0;
    QTest::addRow("more asked than in the bank") << 5 << 35 << "6" << int(R::TooFewQuestions) << 5;
    // A question takes seven lines, so 27 lines hold three whole questions and four cannot be
    // asked, although the bank has five.
    QTest::addRow("line count below the bank") << 5 << 27 << "4" << int(R::TooFewQuestions) << 3;
    // Seventy lines would be enough for ten questions, but the drawable number is limited to the
    // three in the bank.
    QTest::addRow("line count above the bank") << 3 << 70 << "3" << int(R::None) << 3;
}

void SessionTest::startChecks() {
    QFETCH(int, bankQuestions);
    QFETCH(int, lines);
    QFETCH(QString, perStudent);
    QFETCH(int, refusal);
    QFETCH(int, drawable);
    TempWork work;
    work.writeQuestionCount(bankQuestions);
    question_bank::writeLineCount(work.folder, lines);
    // Leaving out the write keeps fn.dat in place without a record, which is a refusal. A missing
    // fn.dat is an error instead, as the next test shows.
    if (!perStudent.isEmpty()) {
        writeSettings(work, perStudent.toStdString(), {"3-5", "2-2", "1-1", "0-0"});
    }
    const session::StartCheck check = session::checkStart(work.folder);
    QCOMPARE(int(check.refusal), refusal);
    // After a NoSettings refusal the plan is not looked at. After TooFewQuestions it is still
    // filled in, with the drawable number and the whole bank.
    if (check.refusal != session::StartRefusal::NoSettings) {
        QCOMPARE(check.plan.drawable, drawable);
        QCOMPARE(check.plan.questions.size(), std::size_t(bankQuestions));
        QCOMPARE(check.plan.questionsPerStudent, perStudent.toInt());
        QCOMPARE(check.plan.gradeRanges[0], std::string("3-5"));
    }
}

void SessionTest::startChecksReportMissingFiles_data() {
    QTest::addColumn<QString>("missing");  // a file removed ...
    QTest::addColumn<QString>("range4");   // ... or a grade range for 4 that is no range
    QTest::addColumn<QString>("message");
    QTest::addRow("statistics") << "statistika2.dat"
                                << "2-2"
                                << "File not found: statistika2.dat";
    QTest::addRow("journal") << "ocenka2.dat"
                             << "2-2"
                             << "File not found: ocenka2.dat";
    QTest::addRow("line count") << "kv.dat"
                                << "2-2"
                                << "File not found: kv.dat";
    QTest::addRow("settings") << "fn.dat"
                              << "2-2"
                              << "File not found: fn.dat";
    QTest::addRow("bank") << "danye.dat"
                          << "2-2"
                          << "File not found: danye.dat";
    QTest::addRow("grade range") << ""
                                 << "2"
                                 << "'' is not a valid integer value";
    // The word count is a signal to the test and not a range: the test then stores x as the number
    // of questions and keeps a good range for the 4.
    QTest::addRow("question count") << ""
                                    << "count"
                                    << "'x' is not a valid integer value";
}

void SessionTest::startChecksReportMissingFiles() {
    QFETCH(QString, missing);
    QFETCH(QString, range4);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(3);
    question_bank::writeLineCount(work.folder, 21);
    const bool badCount = range4 == QStringLiteral("count");
    writeSettings(work, badCount ? "x" : "2",
                  {"3-3", badCount ? "2-2" : range4.toStdString(), "1-1", "0-0"});
    if (!missing.isEmpty()) {
        // The file is removed after the writes above, so each case starts from a complete folder
        // and lacks just one file.
        QFile::remove(work.file(missing));
    }
    // The check runs twice. The macro proves that the right type is thrown, and the second call
    // gives access to the message. Without the first, a call that threw nothing would pass
    // unnoticed.
    QVERIFY_THROWS_EXCEPTION(RunTimeError, session::checkStart(work.folder));
    try {
        session::checkStart(work.folder);
    } catch (const RunTimeError& e) {
        QCOMPARE(e.message(), message);
    }
}

void SessionTest::startRefusesUnanswerableQuestion_data() {
    QTest::addColumn<int>("code");           // the second question's
    QTest::addColumn<QList<int>>("missing");  // its answers left empty
    QTest::addColumn<QString>("reason");      // empty: the start goes on
    const QString notDigits = QStringLiteral(
        "правильные ответы указаны как %1, а ответы называются цифрами от 1 до 4");
    QTest::addRow("zero: unusable line") << 0 << QList<int>{} << notDigits.arg(0);
    QTest::addRow("five") << 5 << QList<int>{} << notDigits.arg(5);
    QTest::addRow("one right, one past the answers") << 15 << QList<int>{} << notDigits.arg(15);
    QTest::addRow("negative") << -2 << QList<int>{} << notDigits.arg(-2);
    QTest::addRow("huge") << 2147483647 << QList<int>{} << notDigits.arg(2147483647);
    QTest::addRow("single") << 4 << QList<int>{} << QString();
    QTest::addRow("all four") << 1234 << QList<int>{} << QString();
    QTest::addRow("true/false") << 2 << QList<int>{3, 4} << QString();
    QTest::addRow("key names an empty answer")
        << 24 << QList<int>{4} << QStringLiteral("правильные ответы указаны как 24, а ответа 4 в "
                                                 "нём нет");
    QTest::addRow("one answer left")
        << 2 << QList<int>{1, 3, 4}
        << QStringLiteral("в нём только один ответ, а нужно не меньше двух");
    QTest::addRow("no answer left")
        << 2 << QList<int>{1, 2, 3, 4}
        << QStringLiteral("в нём нет ни одного ответа, а нужно не меньше двух");
}

void SessionTest::startRefusesUnanswerableQuestion() {
    QFETCH(int, code);
    QFETCH(QList<int>, missing);
    QFETCH(QString, reason);
    TempWork work;
    std::vector<QuestionRecord> questions = sampleQuestions({1, code, 3});
    for (const int answer : missing) {
        std::string* texts[] = {&questions[1].answer1, &questions[1].answer2,
                                &questions[1].answer3, &questions[1].answer4};
        texts[answer - 1]->clear();
    }
    work.writeQuestions(questions);
    question_bank::writeLineCount(work.folder, 21);
    writeSettings(work, "2", {"2-2", "1-1", "0-0", "0-0"});
    if (reason.isEmpty()) {
        QCOMPARE(int(session::checkStart(work.folder).refusal), int(session::StartRefusal::None));
        return;
    }
    try {
        session::checkStart(work.folder);
        QFAIL("the start was not refused");
    } catch (const RunTimeError& e) {
        QCOMPARE(e.message(), QStringLiteral("Вопрос 2 («Question 2»): %1.\nИсправьте этот вопрос "
                                             "теста (Корректировать), и тогда можно будет начать "
                                             "тестирование.")
                                  .arg(reason));
    }
}

void SessionTest::finishWritesRecordsInOrder() {
    TempWork work;
    // A record from an earlier session shows that finish adds to the file and does not replace it.
    results_files::appendStatistics(work.folder, {statistic("earlier", "y")});
    Sitting sitting(sampleQuestions({1, 24, 3}), 3, {"3-3", "2-2", "1-1", "0-0"});
    sitting.answerWith(1);       // right
    sitting.answerWith(0, {2});  // wrong: one box of two
    sitting.answerWith(3);       // right
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::Review);
    // The countdown stops and the answers close before the grade is shown, so neither can
    // interfere with a session that is ending. Two right answers out of three fall into the range
    // 2-2, a 4.
    QCOMPARE(sitting.calls, (std::vector<std::string>{"stop", "close", "grade 4"}));
    QCOMPARE(sitting.state.phase, SessionPhase::Reviewing);

    // The expected bytes are the old record followed by one record per question in the order
    // asked.
    QByteArray expected = statistic("earlier", "y").encode();
    for (const auto& [text, outcome] : {std::pair{"Question 1", "y"}, std::pair{"Question 2", "n"},
                                        std::pair{"Question 3", "y"}}) {
        expected += statistic(text, outcome).encode();
    }
    QCOMPARE(work.bytes(results_files::kStatisticsFile), expected);
    QCOMPARE(work.bytes(results_files::kJournalFile),
             (JournalRecord{"21.12.2026", "Pupil", "4"}.encode()));

    // A session finishes once.
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::AlreadyFinished);
    // Four records are the earlier one and three from this session, so the second finish added
    // none.
    QCOMPARE(work.bytes(results_files::kStatisticsFile).size(), 4 * StatisticsRecord::kSize);
    QCOMPARE(work.bytes(results_files::kJournalFile).size(), JournalRecord::kSize);

    // Every answer right gives a 5 with nothing to review.
    Sitting perfect(sampleQuestions({2, 13}), 2, {"9-9", "1-1", "0-0", "0-0"});
    // The 5 range is 9-9, which two questions cannot reach. The grade comes from the rule that a
    // full score is a 5.
    perfect.answerWith(2);
    perfect.answerWith(0, {1, 3});
    QCOMPARE(perfect.finish(work.folder), session::FinishResult::Praise);
    QCOMPARE(perfect.state.gradeText, std::string("5"));
    // With nothing to review the session goes straight to Idle, while a Review result leaves it in
    // Reviewing until the pages run out.
    QCOMPARE(perfect.state.phase, SessionPhase::Idle);
    QCOMPARE(results_files::readJournal(work.folder).back().grade, std::string("5"));
}

void SessionTest::timeOutRecordsOnlyAnsweredQuestions() {
    TempWork work;
    Sitting sitting(sampleQuestions({1, 1, 1, 1}), 4, {"4-4", "3-3", "2-2", "0-1"});
    sitting.answerWith(1);
    sitting.answerWith(2);
    // The third question is on show but not answered when the time runs out, so it must leave no
    // record.
    session::prepareCurrentQuestion(sitting.state);
    // Finishing before the last question is answered does nothing.
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::AlreadyFinished);
    // timeOut puts the current number one past the last question, here 5 of 4. Answering the last
    // question leads to the same state, which is the one finish accepts.
    session::timeOut(sitting.state);
    QCOMPARE(sitting.state.currentNumber, 5);
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::Review);
    QCOMPARE(results_files::readStatistics(work.folder),
             (std::vector<StatisticsRecord>{statistic("Question 1", "y"),
                                            statistic("Question 2", "n")}));
    // Right answers count against all four questions: 1 of 4.
    QCOMPARE(sitting.state.gradeText, std::string("2"));
}

void SessionTest::finishWithResultsFileGoneRecordsNothing_data() {
    QTest::addColumn<QString>("gone");  // a results file, or the whole working folder
    QTest::addColumn<QStringList>("calls");
    QTest::addRow("statistics") << results_files::kStatisticsFile
                                << QStringList{QStringLiteral("stop")};
    QTest::addRow("journal") << results_files::kJournalFile
                             << QStringList{QStringLiteral("stop"), QStringLiteral("close"),
                                            QStringLiteral("grade 4")};
    QTest::addRow("working folder") << QString() << QStringList{QStringLiteral("stop")};
}

// A results file or the whole folder (an unmounted stick) gone between the start and the
// finish: the message names the file and says the result was not recorded, and no file gets a
// part of the session.
void SessionTest::finishWithResultsFileGoneRecordsNothing() {
    QFETCH(QString, gone);
    QFETCH(QStringList, calls);
    TempWork work;
    results_files::appendStatistics(work.folder, {statistic("earlier", "y")});
    const QByteArray statisticsBefore = work.bytes(results_files::kStatisticsFile);
    const QByteArray journalBefore = work.bytes(results_files::kJournalFile);
    const QString moved = work.dir.path() + QStringLiteral("-gone");
    QByteArray goneBytes;
    if (gone.isEmpty()) {
        QVERIFY(QDir().rename(work.dir.path(), moved));
    } else {
        goneBytes = work.bytes(gone);
        QVERIFY(QFile::remove(work.file(gone)));
    }
    Sitting sitting(sampleQuestions({1, 2}), 2, {"2-2", "1-1", "0-0", "0-0"});
    sitting.answerWith(1);
    sitting.answerWith(1);
    QString message;
    try {
        sitting.finish(work.folder);
    } catch (const RunTimeError& e) {
        message = e.message();
    }
    if (gone.isEmpty()) {
        QVERIFY(QDir().rename(moved, work.dir.path()));
    } else {
        work.writeBytes(gone, goneBytes);
    }
    const QString missing = gone.isEmpty() ? results_files::kStatisticsFile : gone;
    QCOMPARE(message, QStringLiteral("Файл %1 не найден или не читается в папке %2: возможно, "
                                     "папка стала недоступна (извлечён носитель, отключена "
                                     "сеть).\nРезультат этого тестирования не записан.")
                          .arg(missing, QDir::toNativeSeparators(work.dir.path())));
    QStringList seen;
    for (const std::string& call : sitting.calls) {
        seen << QString::fromStdString(call);
    }
    QCOMPARE(seen, calls);
    QCOMPARE(work.bytes(results_files::kStatisticsFile), statisticsBefore);
    QCOMPARE(work.bytes(results_files::kJournalFile), journalBefore);
    QVERIFY(results_files::readSessions(work.folder).empty());
    // Ready for the next start, and a second finish does nothing.
    QCOMPARE(sitting.state.phase, SessionPhase::Idle);
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::AlreadyFinished);
}

// Two questions of a bank may read the same: each keeps the outcome of its own answer, in the
// statistics and in the session record, whichever of them was answered wrong.
void SessionTest::questionsOfOneTextKeepTheirOwnOutcomes() {
    QuestionRecord first = sampleQuestion(1, 1);
    QuestionRecord second = sampleQuestion(2, 1);
    second.question = first.question;
    Sitting sitting({first, second}, 2);
    sitting.answerWith(1);  // right
    sitting.answerWith(2);  // wrong
    const auto records = session::statisticsRecords(sitting.state, sitting.calendar);
    QCOMPARE(records.size(), std::size_t(2));
    QCOMPARE(records[0].outcome, std::string("y"));
    QCOMPARE(records[1].outcome, std::string("n"));
    const SessionRecord record = session::sessionRecord(sitting.state);
    QVERIFY(record.questions.at(0).right);
    QVERIFY(!record.questions.at(1).right);
}

void SessionTest::reviewPages() {
    TempWork work;
    Sitting sitting(sampleQuestions({134, 2, 3, 4, 1}), 5, {"5-5", "4-4", "3-3", "0-2"});
    sitting.answerWith(0, {1});  // wrong: three correct answers
    sitting.answerWith(1);       // wrong
    sitting.answerWith(3);       // right
    sitting.answerWith(1);       // wrong
    sitting.answerWith(2);       // wrong
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::Review);

    struct Page {
        std::string question;
        std::vector<std::string> answers;
        std::vector<std::string> chosen;
    };
    const std::vector<Page> pages = {{"Question 1", {"A1", "C1", "D1"}, {"A1"}},
                                     {"Question 2", {"B2"}, {"A2"}},
                                     {"Question 4", {"D4"}, {"A4"}},
                                     {"Question 5", {"A5"}, {"B5"}}};
    for (const Page& expected : pages) {
        const session::ReviewPage page = session::nextReviewPage(sitting.state);
        QVERIFY(!page.over);
        QCOMPARE(page.question, expected.question);
        QCOMPARE(page.correctAnswers, expected.answers);
        QCOMPARE(page.chosenAnswers, expected.chosen);
        QCOMPARE(sitting.state.phase, SessionPhase::Reviewing);
    }
    QCOMPARE(sitting.state.wrongList[1].rightAnswer, std::string("B2"));
    QVERIFY(session::nextReviewPage(sitting.state).over);
    QCOMPARE(sitting.state.phase, SessionPhase::Idle);

    // An empty wrong list: the first page is already the end.
    Sitting timedOut(sampleQuestions({1, 1}), 2, {"2-2", "1-1", "0-0", "0-0"});
    session::timeOut(timedOut.state);
    QCOMPARE(timedOut.finish(work.folder), session::FinishResult::Review);
    QVERIFY(session::nextReviewPage(timedOut.state).over);
    QCOMPARE(timedOut.state.phase, SessionPhase::Idle);
}

void SessionTest::reviewOfQuestionWithoutCorrectAnswer() {
    TempWork work;
    Sitting sitting(sampleQuestions({0, 24}), 2, {"2-2", "1-1", "0-0", "0-0"});
    sitting.answerWith(1);
    sitting.answerWith(0, {3, 1});  // wrong, boxes ticked out of order
    QCOMPARE(sitting.finish(work.folder), session::FinishResult::Review);
    const session::ReviewPage page = session::nextReviewPage(sitting.state);
    QCOMPARE(page.question, std::string("Question 1"));
    QVERIFY(page.correctAnswers.empty());
    QCOMPARE(page.chosenAnswers, (std::vector<std::string>{"A1"}));
    QVERIFY(sitting.state.wrongList[0].rightAnswer.empty());
    // Several boxes ticked: the chosen answers in shown order.
    const session::ReviewPage second = session::nextReviewPage(sitting.state);
    QCOMPARE(second.correctAnswers, (std::vector<std::string>{"B2", "D2"}));
    QCOMPARE(second.chosenAnswers, (std::vector<std::string>{"A2", "C2"}));
}

void SessionTest::verdictGivesTheSessionOfTheKeys_data() {
    QTest::addColumn<QList<int>>("codes");         // the bank's answer codes
    QTest::addColumn<QList<int>>("placeholders");  // as the station's copy has them
    QTest::addColumn<QByteArrayList>("chosen");       // bank answers chosen, in asking order
    QTest::addColumn<int>("timeOutAfter");         // answers before the time is up; -1: none
    QTest::addColumn<QByteArrayList>("ranges");
    QTest::addColumn<QList<int>>("script");  // the draw and the shuffles
    const QByteArrayList ranges{"4-4", "3-3", "2-2", "0-1"};
    QTest::addRow("every answer right")
        << QList<int>{3, 24, 1, 134} << QList<int>{1, 12, 1, 23}
        << QByteArrayList{"3", "24", "1", "134"} << -1 << ranges << QList<int>{};
    QTest::addRow("shuffled, some wrong")
        << QList<int>{3, 24, 1, 134} << QList<int>{1, 12, 1, 23}
        << QByteArrayList{"1", "24", "2", "13"} << -1 << ranges
        << QList<int>{3, 1, 2, 0, 3, 1, 2, 1, 0, 2, 1, 1, 0, 0, 3, 2, 1, 0, 2, 1};
    QTest::addRow("placeholder chosen")
        << QList<int>{3, 24, 1, 134} << QList<int>{1, 12, 1, 23}
        << QByteArrayList{"1", "12", "", "23"} << -1 << ranges << QList<int>{1, 0, 2};
    QTest::addRow("no right answer, lacking answers")
        << QList<int>{0, 4, 13, 2} << QList<int>{1, 1, 13, 2}
        << QByteArrayList{"1", "4", "13", "2"} << -1 << ranges << QList<int>{2, 2, 1, 1, 3, 1, 1};
    QTest::addRow("time up after two") << QList<int>{3, 24, 1, 134}
                                       << QList<int>{1, 12, 1, 23} << QByteArrayList{"3", "2"} << 2
                                       << ranges << QList<int>{2, 1};
    QTest::addRow("a 5 with a wrong answer")
        << QList<int>{3, 24, 1, 134} << QList<int>{1, 12, 1, 23}
        << QByteArrayList{"3", "24", "1", "4"} << -1 << QByteArrayList{"3-4", "2-2", "1-1", "0-0"}
        << QList<int>{};
}

// The same student at a station with the keys and at one with placeholders that then gets the
// class's verdict: the same grade, outcomes, wrong answers and review.
void SessionTest::verdictGivesTheSessionOfTheKeys() {
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, placeholders);
    QFETCH(QByteArrayList, chosen);
    QFETCH(int, timeOutAfter);
    QFETCH(QByteArrayList, ranges);
    QFETCH(QList<int>, script);
    auto bankOf = [](const QList<int>& answerCodes) {
        std::vector<QuestionRecord> questions;
        for (int n = 1; n <= int(answerCodes.size()); ++n) {
            questions.push_back(sampleQuestion(n, answerCodes[n - 1]));
        }
        questions[2].answer2.clear();  // questions lacking answers keep their shown places
        questions[3].answer1.clear();
        return questions;
    };
    const Ranges gradeRanges{ranges[0].toStdString(), ranges[1].toStdString(),
                             ranges[2].toStdString(), ranges[3].toStdString()};
    const std::deque<int> draws(script.begin(), script.end());
    Sitting withKeys(bankOf(codes), 4, gradeRanges, draws);
    Sitting withPlaceholders(bankOf(placeholders), 4, gradeRanges, draws);
    QCOMPARE(withPlaceholders.state.drawn, withKeys.state.drawn);
    for (Sitting* sitting : {&withKeys, &withPlaceholders}) {
        for (const QByteArray& banks : chosen) {
            session::prepareCurrentQuestion(sitting->state);
            const SessionQuestion& shown = *session::currentQuestion(sitting->state);
            int radio = 0;
            for (int position = 1; position <= 4; ++position) {
                if (banks.contains(char('0' + shown.bankNumbers[position - 1]))) {
                    radio = position;
                    session::setTicked(sitting->state, position, true);
                }
            }
            session::answer(sitting->state, radio);
        }
        if (timeOutAfter >= 0) {
            session::timeOut(sitting->state);
        }
    }
    TempWork work;
    withKeys.finish(work.folder);
    withPlaceholders.finish(work.folder);
    session::awaitVerdict(withPlaceholders.state);
    QVERIFY(withPlaceholders.state.gradeText.empty());
    QCOMPARE(withPlaceholders.state.phase, SessionPhase::Idle);

    std::vector<int> keys;
    for (const AskedQuestion& asked : session::sessionRecord(withKeys.state).questions) {
        keys.push_back(asked.key);
    }
    session::applyVerdict(withPlaceholders.state, withKeys.state.gradeText, keys);
    const SessionState& expected = withKeys.state;
    const SessionState& got = withPlaceholders.state;
    QCOMPARE(got.gradeText, expected.gradeText);
    QCOMPARE(got.rightCount, expected.rightCount);
    QCOMPARE(got.phase, expected.phase);
    QCOMPARE(got.wrongList.size(), expected.wrongList.size());
    for (std::size_t i = 0; i < expected.wrongList.size(); ++i) {
        QCOMPARE(got.wrongList[i].questionPos, expected.wrongList[i].questionPos);
        QCOMPARE(got.wrongList[i].chosen, expected.wrongList[i].chosen);
    }
    QVERIFY(session::sessionRecord(got).questions == session::sessionRecord(expected).questions);
    for (int page = 0; page <= int(expected.wrongList.size()); ++page) {
        const session::ReviewPage wanted = session::nextReviewPage(withKeys.state);
        const session::ReviewPage shown = session::nextReviewPage(withPlaceholders.state);
        QCOMPARE(shown.over, wanted.over);
        QCOMPARE(shown.question, wanted.question);
        QCOMPARE(shown.correctAnswers, wanted.correctAnswers);
        QCOMPARE(shown.chosenAnswers, wanted.chosenAnswers);
    }
    QCOMPARE(withPlaceholders.state.phase, withKeys.state.phase);
}

void SessionTest::verdictOutcomesAreTheClasss_data() {
    QTest::addColumn<QList<bool>>("rights");
    QTest::addColumn<QList<bool>>("counted");
    QTest::addRow("the class's outcomes")
        << QList<bool>{true, false, false} << QList<bool>{true, false, false};
    QTest::addRow("no outcomes: scored from the keys") << QList<bool>{} << QList<bool>{true, true, false};
    QTest::addRow("outcomes not one per key: scored from the keys")
        << QList<bool>{false} << QList<bool>{true, true, false};
}

// Answer 1 chosen for the first two questions, answer 2 for the third, and the class's key is
// answer 1 for each: the class may still count the second wrong (its answer code names the
// answer twice), and then the grade, the count, the review and the record follow the class.
void SessionTest::verdictOutcomesAreTheClasss() {
    QFETCH(QList<bool>, rights);
    QFETCH(QList<bool>, counted);
    TempWork work;
    Sitting sitting(sampleQuestions({1, 1, 1}), 3);
    sitting.answerWith(1);
    sitting.answerWith(1);
    sitting.answerWith(2);
    sitting.finish(work.folder);
    session::awaitVerdict(sitting.state);
    session::applyVerdict(sitting.state, "2", {0b0001, 0b0001, 0b0001},
                          std::vector<bool>(rights.begin(), rights.end()));
    const SessionState& state = sitting.state;
    QCOMPARE(state.gradeText, std::string("2"));
    QCOMPARE(state.phase, SessionPhase::Reviewing);
    QCOMPARE(state.rightCount, int(counted.count(true)));
    std::vector<int> wrong;
    for (const WrongAnswer& entry : state.wrongList) {
        wrong.push_back(entry.questionPos);
    }
    std::vector<int> expectedWrong;
    const std::vector<AskedQuestion> asked = session::sessionRecord(state).questions;
    QCOMPARE(asked.size(), std::size_t(3));
    for (std::size_t k = 0; k < 3; ++k) {
        if (!counted[qsizetype(k)]) {
            expectedWrong.push_back(state.drawn[k]);
        }
        QCOMPARE(asked[k].right, counted[qsizetype(k)]);
    }
    QCOMPARE(wrong, expectedWrong);
}

void SessionTest::verdictOfAnotherSessionRefused() {
    TempWork work;
    Sitting sitting(sampleQuestions({1, 2}), 2, {"2-2", "1-1", "0-0", "0-0"});
    sitting.answerWith(1);
    sitting.answerWith(1);
    sitting.finish(work.folder);
    session::awaitVerdict(sitting.state);
    const SessionState before = sitting.state;
    QVERIFY_THROWS_EXCEPTION(RunTimeError,
                             session::applyVerdict(sitting.state, "4", {0b0001, 0b0010, 0b0100}));
    QCOMPARE(sitting.state.gradeText, before.gradeText);
    QCOMPARE(sitting.state.rightCount, before.rightCount);
    QCOMPARE(sitting.state.table[1].key, before.table[1].key);
}

void SessionTest::countdownOfOneMinute() {
    SettingsState state;
    state.currentTimeSettings.minutes = 1;
    QVERIFY(countdown::hasLimit(state));
    // arm loads the time left from the settings and has to run before the first tick.
    countdown::arm(state);
    QStringList shown;
    int ticks = 0;
    countdown::Tick tick;
    do {
        tick = countdown::tick(state);
        shown << QString::fromStdString(tick.text);
        ++ticks;
    } while (!tick.timeUp && ticks < 1000);
    // The first tick shows the full time before anything is taken off. One minute therefore gives
    // 61 texts, from 60 seconds down to 0, and the text at index i shows 60 - i seconds.
    QCOMPARE(ticks, 61);
    QCOMPARE(shown.first(), QStringLiteral("01:00"));
    QCOMPARE(shown[1], QStringLiteral("00:59"));
    QCOMPARE(shown[59], QStringLiteral("00:01"));
    QCOMPARE(shown.last(), QStringLiteral("00:00"));

    // Zero and negative minutes both mean that there is no limit.
    for (int minutes : {0, -3}) {
        state.currentTimeSettings.minutes = minutes;
        QVERIFY(!countdown::hasLimit(state));
    }
}

void SessionTest::announcedTimes_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("announced");
    QTest::addRow("whole minute") << 4 << 0 << true;
    QTest::addRow("whole minute of a long limit") << 100 << 0 << true;
    QTest::addRow("one minute left") << 1 << 0 << true;
    QTest::addRow("within a minute") << 4 << 30 << false;
    // Full tens of seconds count only in the last minute. Above it, only whole minutes are
    // announced.
    QTest::addRow("ten seconds past a minute above the last") << 3 << 10 << false;
    QTest::addRow("just before a whole minute") << 2 << 1 << false;
    QTest::addRow("last minute, fifty") << 0 << 50 << true;
    QTest::addRow("last minute, ten") << 0 << 10 << true;
    QTest::addRow("last minute, between tens") << 0 << 45 << false;
    QTest::addRow("last second") << 0 << 1 << false;
    // Zero is both a whole minute and a full ten, so it needs an exception of its own.
    QTest::addRow("time up, told by its notice") << 0 << 0 << false;
}

void SessionTest::announcedTimes() {
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(bool, announced);
    QCOMPARE(countdown::isAnnounced(minutes, seconds), announced);
}

void SessionTest::countdownAnnouncements() {
    SettingsState state;
    state.currentTimeSettings.minutes = 2;
    countdown::arm(state);
    QStringList announced;
    countdown::Tick tick;
    for (int ticks = 0; ticks < 1000 && !tick.timeUp; ++ticks) {
        tick = countdown::tick(state);
        if (tick.announced) {
            announced << QString::fromStdString(tick.text);
        }
    }
    QVERIFY(tick.timeUp);
    QCOMPARE(announced,
             (QStringList{QStringLiteral("02:00"), QStringLiteral("01:00"), QStringLiteral("00:50"),
                          QStringLiteral("00:40"), QStringLiteral("00:30"), QStringLiteral("00:20"),
                          QStringLiteral("00:10")}));
}

void SessionTest::remainingTimeText_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addRow("small") << 4 << 7 << "04:07";
    QTest::addRow("two digits") << 12 << 30 << "12:30";
    // Two digits are the least width for the minutes and not the most, so larger values are not
    // cut.
    QTest::addRow("hundred") << 100 << 0 << "100:00";
    // The text shows the two numbers as given. Sixty seconds are not carried over into a minute.
    QTest::addRow("sixty seconds are shown once reloaded") << 0 << 60 << "00:60";
}

void SessionTest::remainingTimeText() {
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(countdown::remainingTimeText(minutes, seconds)), text);
}

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
