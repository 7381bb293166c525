// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's task table: the picture-less questions of the bank, each with its present
// answers (those with text) in a fresh random order in the first positions and its answer code
// renumbered to match. Texts are CP1251 bytes.

#include <array>
#include <cstdint>
#include <vector>

#include "bank/question_record.h"

class RandomSource;

namespace task_table {

// p[k - 1] is the new position of the k-th present answer; a permutation of 1..n.
using Permutation = std::vector<int>;
// positions[i - 1] is the printed position of answer i, 0 for an answer that is not printed.
using AnswerPositions = std::array<int, 4>;

// A question is a task only when its picture name is exactly "n".
bool isTask(const QuestionRecord& question);

// The numbers (1..4) of the answers that have text, in bank order.
std::vector<int> presentAnswers(const QuestionRecord& question);

// Draws p[1] in 1..n, then each further value in 1..n until it differs from those before. With
// fewer than two answers there is nothing to shuffle and nothing is drawn.
Permutation drawPermutation(RandomSource& random, int n = 4);

// The k-th present answer becomes answer p[k]; the positions after the present ones are left
// empty, and the code is renumbered to the new positions. p holds one entry per present answer.
QuestionRecord shuffled(const QuestionRecord& question, const Permutation& p);

// Every digit d of the code in 1..4 becomes positions[d] (at most four of them, in code order),
// and the digits are sorted ascending. Any other digit or sign, or an answer with no position,
// is left out; a code with nothing left becomes 0.
std::int32_t renumberCode(std::int32_t code, const AnswerPositions& positions);

// The tasks of the bank in file order, each shuffled with its own permutation.
std::vector<QuestionRecord> build(const std::vector<QuestionRecord>& bank, RandomSource& random);

}  // namespace task_table
