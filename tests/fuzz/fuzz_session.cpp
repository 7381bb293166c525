// SPDX-License-Identifier: GPL-3.0-or-later
// A whole testing session on files from the input (danye.dat, kv.dat, fn.dat, statistika2.dat,
// ocenka2.dat): the checks before the start, the draw and shuffle with random numbers and the
// student's answers taken from the input, the finish with its records and the review.

#include <fuzzer/FuzzedDataProvider.h>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "fuzz_support.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "testing/results_files.h"
#include "testing/session.h"

namespace {

// Random numbers come from the fuzz input, so the same input replays the same session. The
// provider is shared with answerAll, and changing the order in which values are taken changes what
// a saved input does.
class InputRandom : public RandomSource {
public:
    explicit InputRandom(FuzzedDataProvider& input) : input_(input) {}
    int uniform(int low, int high) override {
        // ConsumeIntegralInRange aborts when the lower bound exceeds the upper, so a reversed
        // range returns its low end and takes nothing from the input.
        return high < low ? low : input_.ConsumeIntegralInRange(low, high);
    }

private:
    FuzzedDataProvider& input_;
};

// A fixed date and separator keep a run independent of the machine's clock and locale.
class FixedCalendar : public Calendar {
public:
    QDate today() const override { return QDate(2026, 12, 22); }
    QString todayShortDate() const override { return QStringLiteral("22.12.2026"); }
    QChar decimalSeparator() const override { return QLatin1Char(','); }
};

qint64 recordCount(const WorkFolder& folder, const QString& file, int recordSize) {
    return record_file::count(folder.file(file), recordSize);
}

// Answers every question the way the input says, or lets the time run out.
void answerAll(SessionState& state, FuzzedDataProvider& input) {
    for (int asked = 0; session::currentQuestion(state) != nullptr; ++asked) {
        if (asked > state.questionsPerStudent) {
            fuzz::fail("a session asks more questions than each student gets");
        }
        session::prepareCurrentQuestion(state);
        // Values 0 to 4 are given as the answer and 5 lets the time run out. Once the input is
        // used up the provider returns the lowest value, 0, so the loop still moves forward.
        const int choice = input.ConsumeIntegralInRange(0, 5);
        if (choice == 5) {
            session::timeOut(state);
        } else if (session::isMultiAnswer(state)) {
            // Ticks are set before the answer is given, because answering moves the session on.
            for (int box = 1; box <= 4; ++box) {
                session::setTicked(state, box, input.ConsumeBool());
            }
            session::answer(state, choice);
        } else {
            session::answer(state, choice);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    const std::vector<QByteArray> parts = fuzz::splitParts(data, size, 6);
    fuzz::writeParts(
        parts, {question_bank::kBankFile, question_bank::kLineCountFile, QStringLiteral("fn.dat"),
                results_files::kStatisticsFile, results_files::kJournalFile});
    const QByteArray& script = parts.size() == 6 ? parts.back() : QByteArray();
    FuzzedDataProvider input(reinterpret_cast<const std::uint8_t*>(script.constData()),
                             static_cast<std::size_t>(script.size()));

    session::StartCheck check;
    if (!fuzz::runStep([&] { check = session::checkStart(folder); }) ||
        check.refusal != session::StartRefusal::None) {
        return 0;
    }
    SessionState state;
    state.studentName = input.ConsumeRandomLengthString(60);
    state.sessionDate = "22.12.2026";
    InputRandom random(input);
    session::begin(state, check.plan, random);
    answerAll(state, input);

    const qint64 statisticsBefore =
        recordCount(folder, results_files::kStatisticsFile, StatisticsRecord::kSize);
    const qint64 journalBefore =
        recordCount(folder, results_files::kJournalFile, JournalRecord::kSize);
    session::FinishResult result = session::FinishResult::AlreadyFinished;
    const FixedCalendar calendar;
    const session::FinishSteps steps{[] {}, [] {}, [](const std::string&) {}, {}};
    if (!fuzz::runStep([&] { result = session::finish(state, folder, calendar, steps); })) {
        return 0;
    }
    if (result == session::FinishResult::AlreadyFinished) {
        fuzz::fail("a session with every question answered did not finish");
    }
    if (recordCount(folder, results_files::kStatisticsFile, StatisticsRecord::kSize) !=
            statisticsBefore + state.answered ||
        recordCount(folder, results_files::kJournalFile, JournalRecord::kSize) !=
            journalBefore + 1) {
        fuzz::fail("the finish did not record one statistic per answer and one journal entry");
    }
    const std::size_t pages = state.wrongList.size();
    for (std::size_t shown = 0; !session::nextReviewPage(state).over; ++shown) {
        if (shown >= pages) {
            fuzz::fail("the review shows more pages than there are wrong answers");
        }
    }
    if (state.phase != SessionPhase::Idle) {
        fuzz::fail("a session is not ready for the next student after its review");
    }
    return 0;
}
