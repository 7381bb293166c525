// SPDX-License-Identifier: GPL-3.0-or-later
// Long use: two thousand students in a row through the session logic and the results files,
// then every record and the statistics window's tallies checked against what was answered.

#include <QtTest>
#include <map>
#include <random>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "fakes.h"
#include "results/journal_figures.h"
#include "results/question_statistics.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "work_fixture.h"

namespace {

constexpr int kSessions = 2000;
// Tied to the first test setting saved below and to the grade rule in the loop; changing it means
// changing those too.
constexpr int kPerStudent = 5;

// What the statistics and the journal should add up to, counted from the answers given and never
// read from the files.
struct Tallies {
    std::map<std::string, std::pair<int, int>> byQuestion;  // text -> right, wrong
    std::map<std::string, int> grades;
};

}  // namespace

// Keeps a model of the expected results in memory beside the real session code. Every session adds
// to both, and only at the end are the files read back and compared, so an error that builds up or
// shows once in many sessions is still found.
class LongUseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thousandsOfSessionsAddUpExactly();
};

void LongUseTest::thousandsOfSessionsAddUpExactly() {
    TempWork work;
    // Single and multiple correct answers alike.
    work.writeQuestions(sampleQuestions({1, 2, 3, 4, 12, 34, 134, 1234}));
    question_bank::writeLineCount(work.folder, 8 * 7);
    settings_files::saveTestSettings(work.folder, {"5", "5-5", "4-4", "3-3", "0-2"});
    results_files::emptyStatistics(work.folder);
    results_files::emptyJournal(work.folder);

    SeededMersenneRandom random(20261222);
    std::mt19937 pupil(7);  // decides which answers are right
    FixedCalendar calendar;
    std::vector<StatisticsRecord> expectedStatistics;
    std::vector<JournalRecord> expectedJournal;
    Tallies expected;

    for (int n = 1; n <= kSessions; ++n) {
        const session::StartCheck check = session::checkStart(work.folder);
        QCOMPARE(check.refusal, session::StartRefusal::None);
        SessionState state;
        state.studentName = "Pupil " + std::to_string(n);
        state.sessionDate = "22.12.2026";
        session::begin(state, check.plan, random);

        // Every ninth student runs out of time with the fourth question on screen.
        const int answering = n % 9 == 0 ? 3 : kPerStudent;
        int right = 0;
        for (int k = 1; k <= answering; ++k) {
            session::prepareCurrentQuestion(state);
            const SessionQuestion* question = session::currentQuestion(state);
            QVERIFY(question);
            const std::string key = question->key;
            const bool answersRight = std::bernoulli_distribution(0.6)(pupil);
            int radio = 0;
            if (key.size() > 1) {
                // Wrong: the first correct box only.
                for (std::size_t d = 0; d < (answersRight ? key.size() : 1); ++d) {
                    session::setTicked(state, key[d] - '0', true);
                }
            } else {
                radio = answersRight ? key[0] - '0' : key[0] % 4 + 1;
            }
            session::answer(state, radio);
            right += answersRight ? 1 : 0;
            expectedStatistics.push_back(
                {1, question->question, answersRight ? "y" : "n", "22.12.2026"});
            auto& counts = expected.byQuestion[question->question];
            (answersRight ? counts.first : counts.second) += 1;
        }
        if (answering < kPerStudent) {
            session::prepareCurrentQuestion(state);
            session::timeOut(state);
        }
        const std::string grade = right == 5 ? "5" : right == 4 ? "4" : right == 3 ? "3" : "2";
        expectedJournal.push_back({"22.12.2026", state.studentName, grade});
        ++expected.grades[grade];

        const auto result = session::finish(state, work.folder, calendar,
                                            {[] {}, [] {}, [](const std::string&) {}, {}});
        QCOMPARE(result,
                 grade == "5" ? session::FinishResult::Praise : session::FinishResult::Review);
        while (state.phase == SessionPhase::Reviewing) {
            session::nextReviewPage(state);
        }
    }

    QCOMPARE(record_file::count(work.file(results_files::kStatisticsFile), StatisticsRecord::kSize),
             qint64(expectedStatistics.size()));
    QCOMPARE(work.bytes(results_files::kStatisticsFile).size() % StatisticsRecord::kSize, 0);
    QVERIFY(results_files::readStatistics(work.folder) == expectedStatistics);
    QVERIFY(results_files::readJournal(work.folder) == expectedJournal);

    // The statistics window's tally, read a chunk at a time as the window reads it.
    question_statistics::Tally tally;
    results_files::scanStatistics(work.folder, [&](const StatisticsRecord::View& record) {
        tally.add(record.questionText, record.outcome);
    });
    const QuestionTable table = tally.take();
    QCOMPARE(table.entries.size(), expected.byQuestion.size());
    for (const QuestionTally& entry : table.entries) {
        const auto& counts = expected.byQuestion.at(entry.questionText);
        QCOMPARE(entry.rightTotal, counts.first);
        QCOMPARE(entry.wrongTotal, counts.second);
    }

    const journal_figures::Figures figures =
        journal_figures::compute(results_files::readJournal(work.folder));
    QCOMPARE(figures.records, kSessions);
    QCOMPARE(figures.fives, expected.grades["5"]);
    QCOMPARE(figures.fours, expected.grades["4"]);
    QCOMPARE(figures.threes, expected.grades["3"]);
    QCOMPARE(figures.twos, expected.grades["2"]);
}

QTEST_GUILESS_MAIN(LongUseTest)
#include "tst_long_use.moc"
