// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Item analysis of the sessions in sessions.dat: for every question asked, how many students
// were asked it, how many got it right, how well it tells strong students from weak ones, and
// which answers drew them. Questions and answers are identified by their texts, as the
// statistics identify questions: a text asked twice in one session counts once, at its first
// asking, and two answers of one asking with the same text are one answer.
//
// A student's standing for a question is the share right on the other questions of the session:
// right answers to them over the questions the student was to answer, less the question itself
// (questions a time-out left unanswered count as asked and wrong). A session that was not asked
// the question stands by its whole share. For each question the sessions are ranked by that
// standing; the top group is the best g of the ranking and the bottom group the worst g,
// g = max(1, round(0.27 x sessions)) with halves rounded up. Sessions tied at a group's edge
// each belong to it in proportion: t of them sharing m places count m/t each, so that the order
// of sitting changes nothing. A question's discrimination index is the share right among the
// top group's sessions that asked it minus that share in the bottom group; it is known only
// when both groups asked the question. Leaving the question out of the standing keeps a
// question's own answer from lifting its index, which in short tests would hide a guess.

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WorkFolder;

namespace item_analysis {

// Review is suggested for a question whose index is below 1/kReviewBelowDenominator (0.2).
constexpr int kReviewBelowDenominator = 5;

struct AnswerFigures {
    std::string text;    // CP1251
    bool right = false;  // a right answer in the last session that asked the question
    int chosenBy = 0;    // students who chose it

    bool operator==(const AnswerFigures&) const = default;
};

// A share as a whole fraction, so that comparisons are exact. part and whole count sessions in
// units of 1/scale, as sessions tied at a group's edge count in part; the three have no common
// divisor, so that equal shares of equal weights are equal.
struct Share {
    std::int64_t part = 0;
    std::int64_t whole = 0;
    std::int64_t scale = 1;

    double value() const { return whole == 0 ? 0.0 : static_cast<double>(part) / whole; }
    bool operator==(const Share&) const = default;
};

struct QuestionFigures {
    std::string question;  // CP1251
    int asked = 0;         // students who were asked it
    int right = 0;         // ...and answered it right
    // Every answer the question was shown with (a missing answer is no answer), in the bank's order
    // of its first asking; answers with new texts in later sessions follow.
    std::vector<AnswerFigures> answers;
    Share topRight;     // right answers of the top group's sessions that asked it
    Share bottomRight;  // the same in the bottom group

    // topRight - bottomRight, when both groups asked the question.
    std::optional<double> discrimination() const;
    // A known index below 0.2.
    bool forReview() const;
};

struct Analysis {
    qint64 sessions = 0;   // whole records read
    qint64 damaged = 0;    // records that could not be read, left out
    qint64 groupSize = 0;  // sessions in each of the top and bottom groups; 0 without sessions
    std::vector<QuestionFigures> questions;  // in the order they were first asked
};

// The group size for this many sessions: max(1, round(0.27 x sessions)), 0 for none.
qint64 groupSize(qint64 sessions);

// Reads sessions.dat once a chunk at a time, never whole. A missing file has no sessions. Throws
// the damaged-file message when sessions.dat is not a file.
Analysis analyse(const WorkFolder& folder);

}  // namespace item_analysis
