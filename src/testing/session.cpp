// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/session.h"

#include <QFileInfo>
#include <algorithm>

#include "bank/active_test_name.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "core/work_folder.h"
#include "settings/settings_files.h"
#include "system/calendar.h"
#include "testing/grading.h"
#include "testing/results_files.h"
#include "testing/session_draw.h"

namespace session {

namespace {

constexpr int kLinesPerQuestion = 7;
constexpr std::size_t kNameMax = 50;
constexpr std::size_t kStatisticsDateMax = 20;

// False once currentNumber has passed the last question, although the phase is still Answering;
// finish() waits for exactly that state.
bool isAnswering(const SessionState& state) {
    return state.phase == SessionPhase::Answering && state.currentNumber >= 1 &&
           state.currentNumber <= state.questionsPerStudent;
}

// Position 0 or one past the table throws out of at() instead of reading a wrong question.
const SessionQuestion& questionAt(const SessionState& state, int tablePosition) {
    return state.table.at(static_cast<std::size_t>(tablePosition - 1));
}

// The shown position named by a digit of a key, or 0 when it names none.
int positionOf(char digit) {
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

// The active test's name for the session record; a folder without one gives an empty name,
// as the session does not need it.
std::string activeTestName(const WorkFolder& folder) {
    return QFileInfo(active_test::path(folder)).isFile() ? active_test::readName(folder)
                                                         : std::string();
}

// The outcome of each scored question in asking order, right unless the wrong list holds it:
// the wrong list is in asking order, so one pointer walking it finds every wrong answer.
std::vector<bool> outcomes(const SessionState& state) {
    std::vector<bool> right;
    std::size_t wrong = 0;
    for (int k = 1; k <= state.answered; ++k) {
        bool isRight = true;
        // By position, not by text: two questions of a bank may read the same.
        if (wrong < state.wrongList.size() &&
            state.wrongList[wrong].questionPos == state.drawn.at(static_cast<std::size_t>(k - 1))) {
            isRight = false;
            ++wrong;
        }
        right.push_back(isRight);
    }
    return right;
}

// The bank answers named by the shown positions in digits, as bits (bank answer k is bit k-1).
unsigned char bankAnswerBits(const SessionQuestion& question, std::string_view digits) {
    // With bankNumbers {2, 4, 1, 3} the digits "13" name bank answers 2 and 1, which set bits 1
    // and 0 and give 3. Bits make the order and repetition of digits irrelevant.
    unsigned bits = 0;
    for (const char digit : digits) {
        if (const int position = positionOf(digit); position != 0) {
            const int bank = question.bankNumbers[static_cast<std::size_t>(position - 1)];
            if (bank >= 1 && bank <= 4) {
                bits |= 1U << (bank - 1);
            }
        }
    }
    return static_cast<unsigned char>(bits);
}

// The question's text for a message, on one line and at most 80 characters.
QString quotedQuestion(const QuestionRecord& question) {
    constexpr qsizetype kQuotedMax = 80;
    QString text = cp1251::decode(question.question).simplified();
    if (text.size() > kQuotedMax) {
        text = text.left(kQuotedMax - 1) + QChar(u'…');
    }
    return text;
}

// What makes the question unanswerable, or an empty text when nothing does.
QString unanswerableBecause(const QuestionRecord& question) {
    if (!session_draw::namesOnlyAnswers(question.answerCode)) {
        return QStringLiteral("правильные ответы указаны как %1, а ответы называются цифрами "
                              "от 1 до 4")
            .arg(question.answerCode);
    }
    if (const int count = question.answerCount(); count < 2) {
        return count == 0 ? QStringLiteral("в нём нет ни одного ответа, а нужно не меньше двух")
                          : QStringLiteral("в нём только один ответ, а нужно не меньше двух");
    }
    for (const char digit : std::to_string(question.answerCode)) {
        if (!question.hasAnswer(digit - '0')) {
            return QStringLiteral("правильные ответы указаны как %1, а ответа %2 в нём нет")
                .arg(question.answerCode)
                .arg(QChar::fromLatin1(digit));
        }
    }
    return {};
}

// A question that can never be answered right (its correct answers name an answer it does not
// have) or that offers fewer than two answers: the test is refused before a student sits it,
// naming the question to correct.
void refuseUnanswerableQuestions(const std::vector<QuestionRecord>& questions) {
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const QString reason = unanswerableBecause(questions[i]);
        if (reason.isEmpty()) {
            continue;
        }
        throw RunTimeError(QStringLiteral("Вопрос %1 («%2»): %3.\nИсправьте этот вопрос теста "
                                          "(Корректировать), и тогда можно будет начать "
                                          "тестирование.")
                               .arg(i + 1)
                               .arg(quotedQuestion(questions[i]), reason));
    }
}

// The number of answers the current question shows; four when none is on screen.
int shownAnswerCount(const SessionState& state) {
    const SessionQuestion* question = currentQuestion(state);
    return question ? question->answerCount : 4;
}

}  // namespace

StartCheck checkStart(const WorkFolder& folder) {
    StartCheck check;
    StartPlan& plan = check.plan;
    plan.questions = question_bank::readQuestions(question_bank::bankPath(folder));
    refuseUnanswerableQuestions(plan.questions);
    const auto settings = settings_files::readTestSettings(folder);
    if (plan.questions.empty() || !settings) {
        check.refusal = StartRefusal::NoSettings;
        return check;
    }
    plan.questionsPerStudent = strToInt(settings->questionCount);
    if (plan.questionsPerStudent <= 0) {
        check.refusal = StartRefusal::NoSettings;
        return check;
    }
    plan.gradeRanges = {settings->grade5Range, settings->grade4Range, settings->grade3Range,
                        settings->grade2Range};
    grading::parseGradeRanges(plan.gradeRanges);
    const int lines = question_bank::readLineCount(folder);
    plan.drawable = std::min(lines / kLinesPerQuestion, static_cast<int>(plan.questions.size()));
    if (plan.drawable < plan.questionsPerStudent) {
        check.refusal = StartRefusal::TooFewQuestions;
        return check;
    }
    record_file::count(folder.file(results_files::kStatisticsFile), StatisticsRecord::kSize);
    record_file::count(folder.file(results_files::kJournalFile), JournalRecord::kSize);
    results_files::prepareSessions(folder);
    plan.testName = activeTestName(folder);
    return check;
}

void begin(SessionState& state, const StartPlan& plan, RandomSource& random) {
    state.questionsPerStudent = plan.questionsPerStudent;
    state.gradeRanges = plan.gradeRanges;
    state.currentNumber = 1;
    state.answered = 0;
    state.rightCount = 0;
    state.wrongList.clear();
    state.chosen.clear();
    state.reviewPosition = 0;
    state.gradeText.clear();
    state.testName = plan.testName;
    state.expectedAnswer.clear();
    state.tickedParts = {};

    state.drawn = session_draw::drawQuestions(random, plan.drawable, plan.questionsPerStudent);
    state.table.clear();
    state.table.reserve(plan.questions.size());
    for (const QuestionRecord& record : plan.questions) {
        const std::array<int, 4> permutation = session_draw::shuffleAnswers(
            random, {record.hasAnswer(1), record.hasAnswer(2), record.hasAnswer(3),
                     record.hasAnswer(4)});
        SessionQuestion question;
        question.question = record.question;
        question.bankNumbers = {};
        question.answerCount = 0;
        for (int k = 1; k <= 4; ++k) {
            if (permutation[k - 1] == 0) {
                continue;
            }
            const auto shown = static_cast<std::size_t>(permutation[k - 1] - 1);
            question.answers[shown] = record.answer(k);
            question.bankNumbers[shown] = k;
            ++question.answerCount;
        }
        question.key = session_draw::sessionKey(record.answerCode, permutation);
        question.pictureName = record.pictureName;
        state.table.push_back(std::move(question));
    }
    state.phase = SessionPhase::Answering;
}

// Null before the first question, after the last one and in other phases. The pointer leads into
// state.table and is void once begin() rebuilds the table.
const SessionQuestion* currentQuestion(const SessionState& state) {
    if (!isAnswering(state)) {
        return nullptr;
    }
    return &questionAt(state, state.drawn.at(static_cast<std::size_t>(state.currentNumber - 1)));
}

// answer() compares with expectedAnswer and not with the table, so skipping this call would score
// a question by the previous key and with the previous ticks.
void prepareCurrentQuestion(SessionState& state) {
    if (const SessionQuestion* question = currentQuestion(state)) {
        state.expectedAnswer = question->key;
        state.tickedParts = {};
    }
}

bool isMultiAnswer(const SessionState& state) {
    return state.expectedAnswer.size() > 1;
}

void setTicked(SessionState& state, int box, bool ticked) {
    if (box < 1 || box > shownAnswerCount(state)) {
        return;
    }
    state.tickedParts[static_cast<std::size_t>(box - 1)] = ticked ? std::to_string(box) : "";
}

void answer(SessionState& state, int selectedRadio) {
    if (!isAnswering(state)) {
        return;
    }
    bool right = false;
    std::string chosen;
    if (selectedRadio > shownAnswerCount(state)) {
        selectedRadio = 0;
    }
    if (isMultiAnswer(state)) {
        for (const std::string& part : state.tickedParts) {
            chosen += part;
        }
        right = chosen == state.expectedAnswer;
    } else {
        right = selectedRadio >= 1 && selectedRadio <= 4 &&
                positionOf(state.expectedAnswer.empty() ? '0' : state.expectedAnswer[0]) ==
                    selectedRadio;
        if (selectedRadio >= 1 && selectedRadio <= 4) {
            chosen = std::to_string(selectedRadio);
        }
    }
    if (right) {
        ++state.rightCount;
    } else {
        state.wrongList.push_back(
            {state.drawn.at(static_cast<std::size_t>(state.currentNumber - 1)), std::string(),
             chosen});
    }
    state.chosen.push_back(std::move(chosen));
    state.answered = state.currentNumber;
    ++state.currentNumber;
}

void timeOut(SessionState& state) {
    if (state.phase != SessionPhase::Answering) {
        return;
    }
    // With 10 questions and the fourth on screen, answered becomes 3 and currentNumber 11. The
    // questions not reached enter neither the wrong list nor the records, but the grade is still
    // worked out from rightCount against all 10.
    state.answered = std::clamp(state.currentNumber - 1, 0, state.questionsPerStudent);
    state.currentNumber = state.questionsPerStudent + 1;
}

std::vector<StatisticsRecord> statisticsRecords(const SessionState& state,
                                                const Calendar& calendar) {
    // Encoded before cutting, since the limit counts CP1251 bytes. The date is the calendar's at
    // the finish, whereas the journal and session records use sessionDate.
    const std::string today =
        short_string::cut(cp1251::encode(calendar.todayShortDate()), kStatisticsDateMax);
    std::vector<StatisticsRecord> records;
    const std::vector<bool> right = outcomes(state);
    for (int k = 1; k <= state.answered; ++k) {
        const SessionQuestion& asked =
            questionAt(state, state.drawn.at(static_cast<std::size_t>(k - 1)));
        StatisticsRecord record;
        record.questionText = short_string::cut(asked.question, QuestionRecord::kTextMax);
        record.outcome = right[static_cast<std::size_t>(k - 1)] ? "y" : "n";
        record.sessionDate = today;
        records.push_back(std::move(record));
    }
    return records;
}

// Needs gradeText to be set already. Answers are put back into bank order, and the chosen and
// right ones are stored as bits in that order, so the record does not depend on the shuffle.
SessionRecord sessionRecord(const SessionState& state) {
    SessionRecord record;
    record.date = short_string::cut(state.sessionDate, SessionRecord::kDateMax);
    record.studentName = short_string::cut(state.studentName, SessionRecord::kStudentMax);
    record.testName = short_string::cut(state.testName, SessionRecord::kTextMax);
    record.grade = short_string::cut(state.gradeText, SessionRecord::kGradeMax);
    record.questionsPerStudent = state.questionsPerStudent;
    const std::vector<bool> right = outcomes(state);
    const int asked = std::min(state.answered, SessionRecord::kMaxQuestions);
    for (int k = 1; k <= asked; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        const SessionQuestion& shown = questionAt(state, state.drawn.at(index));
        AskedQuestion question;
        question.question = short_string::cut(shown.question, SessionRecord::kTextMax);
        for (std::size_t position = 0; position < 4; ++position) {
            const int bank = shown.bankNumbers[position];
            if (bank >= 1 && bank <= 4) {
                // With bank number 2 at the first shown place, that text goes to answers[1].
                question.answers[static_cast<std::size_t>(bank - 1)] =
                    short_string::cut(shown.answers[position], SessionRecord::kTextMax);
            }
        }
        question.chosen =
            bankAnswerBits(shown, index < state.chosen.size() ? state.chosen[index] : "");
        question.key = bankAnswerBits(shown, shown.key);
        question.right = right[index];
        record.questions.push_back(std::move(question));
    }
    return record;
}

JournalRecord journalRecord(const SessionState& state) {
    JournalRecord record;
    record.date = state.sessionDate;
    record.studentName = short_string::cut(state.studentName, kNameMax);
    record.grade = short_string::cut(state.gradeText, 2);
    return record;
}

FinishedSession finishedSession(const SessionState& state, const Calendar& calendar) {
    FinishedSession finished;
    finished.statistics = statisticsRecords(state, calendar);
    finished.journal = journalRecord(state);
    finished.session = sessionRecord(state);
    const int asked = std::min(state.answered, static_cast<int>(state.drawn.size()));
    finished.bankNumbers.assign(state.drawn.begin(), state.drawn.begin() + asked);
    return finished;
}

FinishResult finish(SessionState& state, const WorkFolder& folder, const Calendar& calendar,
                    const FinishSteps& steps) {
    if (state.phase != SessionPhase::Answering ||
        state.currentNumber <= state.questionsPerStudent) {
        return FinishResult::AlreadyFinished;
    }
    state.phase = SessionPhase::Idle;
    steps.stopCountdown();
    // A working folder that has lost its results files is told before the grade, as nothing
    // of this session can be recorded there.
    if (!steps.record) {
        results_files::SessionRecording(folder).appendStatistics({});
    }
    steps.closeAnswers();
    state.gradeText = grading::gradeFor(state.rightCount, state.questionsPerStudent,
                                        grading::parseGradeRanges(state.gradeRanges));
    steps.showGrade(state.gradeText);
    const FinishedSession finished = finishedSession(state, calendar);
    if (steps.record) {
        steps.record(finished);
    } else {
        results_files::record(folder, finished);
    }
    if (state.gradeText == "5") {
        return FinishResult::Praise;
    }
    state.phase = SessionPhase::Reviewing;
    state.reviewPosition = 0;
    return FinishResult::Review;
}

ReviewPage nextReviewPage(SessionState& state) {
    ReviewPage page;
    if (state.phase != SessionPhase::Reviewing) {
        page.over = true;
        return page;
    }
    ++state.reviewPosition;
    if (state.reviewPosition > static_cast<int>(state.wrongList.size())) {
        state.phase = SessionPhase::Idle;
        page.over = true;
        return page;
    }
    WrongAnswer& entry = state.wrongList[static_cast<std::size_t>(state.reviewPosition - 1)];
    const SessionQuestion& question = questionAt(state, entry.questionPos);
    page.question = question.question;
    page.pictureName = question.pictureName;
    for (const char digit : question.key) {
        const int position = positionOf(digit);
        if (position != 0 && page.correctAnswers.size() < 4) {
            page.correctAnswers.push_back(question.answers[static_cast<std::size_t>(position - 1)]);
        }
    }
    for (const char digit : entry.chosen) {
        if (const int position = positionOf(digit); position != 0) {
            page.chosenAnswers.push_back(question.answers[static_cast<std::size_t>(position - 1)]);
        }
    }
    if (question.key.size() == 1) {
        entry.rightAnswer = page.correctAnswers.empty() ? std::string() : page.correctAnswers[0];
    }
    return page;
}

}  // namespace session
