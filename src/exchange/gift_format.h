// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multiple-choice and true/false parts of Moodle's GIFT format:
//
//     // a comment line
//     ::a title:: The question {
//         =the right answer#feedback
//         ~a wrong answer
//         ~%50%an answer of partial credit
//     }
//
// Without an "=" answer, "~%50%" weights that make 100 % mark the right answers. Questions are
// separated by blank lines; $CATEGORY lines, titles and feedback are skipped;
// \~ \= \# \{ \} \: \\ stand for the characters themselves and \n for a line break.

#include <QString>
#include <vector>

#include "exchange/foreign_question.h"

namespace gift_format {

// The questions of a file's text in file order, as Moodle reads them: an '=' answer makes a
// single-answer question, true/false ({T}, {FALSE}) a question of the answers "Верно" and
// "Неверно"; a question of another kind (short answer, matching, numerical, essay) or a broken
// one carries its fault.
std::vector<ForeignQuestion> read(const QString& text);

// Why the question cannot be written so that reading it gives it back, or empty.
QString writeRefusalOf(const ForeignQuestion& question);

// The file text of questions that writeRefusalOf() accepts. A question's picture is named in a
// comment line above it; reading skips that line.
QString write(const std::vector<ForeignQuestion>& questions);

}  // namespace gift_format
