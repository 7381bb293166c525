// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's task table: the picture-less questions of the bank, each with its answers in
// a fresh random order and its answer code renumbered to match. Texts are CP1251 bytes.

#include <array>
#include <cstdint>
#include <vector>

#include "bank/question_record.h"

class RandomSource;

namespace task_table {

// p[i - 1] is the new position of answer i.
using Permutation = std::array<int, 4>;

// A question is a task only when its picture name is exactly "n".
bool isTask(const QuestionRecord& question);

// Draws p[1] in 1..4, then each further value in 1..4 until it differs from those before.
Permutation drawPermutation(RandomSource& random);

// Old answer i becomes new answer p[i]; the code is renumbered with the same permutation.
QuestionRecord shuffled(const QuestionRecord& question, const Permutation& p);

// Every digit d of the code in 1..4 becomes p[d] (at most four of them, in code order), and the
// digits are sorted ascending. Any other digit or sign has no position and is left out; a code
// with no digit in 1..4 becomes 0.
std::int32_t renumberCode(std::int32_t code, const Permutation& p);

// The tasks of the bank in file order, each shuffled with its own permutation.
std::vector<QuestionRecord> build(const std::vector<QuestionRecord>& bank, RandomSource& random);

}  // namespace task_table
