// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The course of a testing session as a plain state machine: the checks before a student is
// asked for a name, the start, the answers, the time-out, the finish with its records and the
// pages of the review.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "testing/finished_session.h"
#include "testing/results_records.h"
#include "testing/session_record.h"
#include "testing/session_state.h"

class Calendar;
class RandomSource;
class WorkFolder;

namespace session {

// What a start found in the working folder.
struct StartPlan {
    std::vector<QuestionRecord> questions;  // the whole bank, in file order
    int questionsPerStudent = 0;
    std::array<std::string, 4> gradeRanges;
    // Questions that can be drawn: the line count's questions, at most the bank's records.
    int drawable = 0;
    std::string testName;  // the active test in fat.dat, empty when there is none
};

enum class StartRefusal {
    None,
    NoSettings,       // no settings stored, an empty bank or no questions per student
    TooFewQuestions,  // fewer drawable questions than questions per student
};

struct StartCheck {
    StartRefusal refusal = StartRefusal::None;
    StartPlan plan;
};

// Reads danye.dat, fn.dat, kv.dat and the active test's name, makes sure statistika2.dat and
// ocenka2.dat exist and that sessions.dat exists (created when missing) and is not damaged, so
// that a session that begins can be recorded. Throws the run-time errors of missing or empty
// files, of a damaged sessions.dat and of grade ranges or a question count that are not
// numbers, and refuses, naming it, a question whose correct answers name an answer it does not
// have or that has fewer than two answers.
StartCheck checkStart(const WorkFolder& folder);

// Draws the student's questions, shuffles the answers of every question and begins answering
// at question 1. The student name and date are left as the name dialog stored them.
void begin(SessionState& state, const StartPlan& plan, RandomSource& random);

// The question in asking position currentNumber, or null when none is being answered.
const SessionQuestion* currentQuestion(const SessionState& state);

// Takes the current question's key as the expected answer and empties the ticked set.
void prepareCurrentQuestion(SessionState& state);

// More than one correct answer: check boxes instead of radio buttons.
bool isMultiAnswer(const SessionState& state);

// Check box k (1..4) was ticked or unticked; a box past the question's answers is no answer.
void setTicked(SessionState& state, int box, bool ticked);

// Scores the current question and moves to the next; selectedRadio is the selected radio
// button (1..4, 0 for none), used for a single-answer question.
void answer(SessionState& state, int selectedRadio);

// The time is up: the question on screen stays unscored and the session goes to its finish.
void timeOut(SessionState& state);

// One record per answered question, in asking order: "n" for a wrong answer, else "y".
std::vector<StatisticsRecord> statisticsRecords(const SessionState& state,
                                                const Calendar& calendar);
// The session's journal line: its date, the student's name and the grade.
JournalRecord journalRecord(const SessionState& state);
// The session's record for the item analysis: the journal's date, name and grade, the test,
// and each scored question with its answers in the bank's order, what was chosen and whether
// it was right (as its statistics record says).
SessionRecord sessionRecord(const SessionState& state);
// Everything the finished session leaves in the results files, with the bank position of each
// answered question.
FinishedSession finishedSession(const SessionState& state, const Calendar& calendar);

// What the window does at its places in the finish.
struct FinishSteps {
    std::function<void()> stopCountdown;  // before anything is written
    std::function<void()> closeAnswers;   // after the statistics
    std::function<void(const std::string& grade)> showGrade;
    // Records the finished session, after the grade is shown; throws when it cannot. Empty:
    // the session is written to the working folder given to finish().
    std::function<void(const FinishedSession& finished)> record = nullptr;
};

enum class FinishResult {
    AlreadyFinished,  // nothing done
    Praise,           // grade 5: ready for the next student
    Review,           // the wrong answers are to be shown first
};

// Finishes an answering session once: stops the countdown, grades, and records the statistics,
// the journal entry and the session record through steps.record, or, when that is empty, in
// folder as one change. The session leaves Answering before anything is written, so a failed
// write ends it ready for the next start; a failed write of any of the three files leaves the
// session in none.
FinishResult finish(SessionState& state, const WorkFolder& folder, const Calendar& calendar,
                    const FinishSteps& steps);

// One page of the review of wrong answers.
struct ReviewPage {
    bool over = false;  // every wrong answer was shown ("Все")
    std::string question;
    std::vector<std::string> correctAnswers;  // at most four, in shown order
    // What the student chose instead, in shown order; empty when nothing was chosen.
    std::vector<std::string> chosenAnswers;
    std::string pictureName;
};

// Moves to the next wrongly answered question; past the last one the review is over and the
// session is ready for the next student.
ReviewPage nextReviewPage(SessionState& state);

}  // namespace session
