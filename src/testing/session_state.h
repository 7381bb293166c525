// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One student's testing session: the questions as shown, the drawn order, the answers so far,
// the grade and the review position. Lives in TestingState for the whole run, so closing the
// testing window neither ends nor resets a session. Texts are CP1251.

#include <array>
#include <string>
#include <vector>

// A wrongly answered question, in asking order; rightAnswer is filled by the review.
struct WrongAnswer {
    int questionPos = 0;  // session table position, from 1
    std::string rightAnswer;
    std::string chosen;  // the shown positions the student chose ("3", "24"; empty for none)
};

// A question of the active test with its answers in the positions shown in this session.
struct SessionQuestion {
    std::string question;
    std::array<std::string, 4> answers;  // shown positions 1..4
    // The answers the question has fill shown positions 1..answerCount; the rest are empty.
    int answerCount = 4;
    // The shown positions of the correct answers, ascending ("3", "24"); "0" when no answer
    // can be right.
    std::string key;
    std::string pictureName;
    // The bank's number (1..4) of the answer at each shown position, 0 past answerCount.
    std::array<int, 4> bankNumbers{1, 2, 3, 4};
};

enum class SessionPhase {
    Idle,       // ready for the next student
    Answering,  // a question is on screen
    Reviewing,  // the wrong answers are being shown
};

struct SessionState {
    SessionPhase phase = SessionPhase::Idle;

    std::vector<SessionQuestion> table;      // every question of the bank, in file order
    std::vector<int> drawn;                  // table positions in asking order
    int questionsPerStudent = 0;             // N
    std::array<std::string, 4> gradeRanges;  // the ranges for 5, 4, 3 and 2

    int currentNumber = 0;  // 1..N while answering, N+1 once finished, 0 before any start
    int answered = 0;       // questions scored so far
    int rightCount = 0;
    std::vector<WrongAnswer> wrongList;
    // The shown positions the student chose for each scored question, in asking order ("3",
    // "24"; empty when nothing was chosen).
    std::vector<std::string> chosen;
    int reviewPosition = 0;

    std::string expectedAnswer;              // the current question's key
    std::array<std::string, 4> tickedParts;  // part k is "k" while check box k is ticked

    std::string studentName;  // at most 50
    std::string sessionDate;  // at most 15
    std::string gradeText;    // "5", "4", "3", "2"; empty before the first finish
    std::string testName;     // the active test when the session began, at most 255
};
