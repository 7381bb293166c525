// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random parts of a session: which questions a student gets and in which order the answers
// of each question are shown, and the key that follows from that order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class RandomSource;

namespace session_draw {

// count distinct numbers from 1..drawable, in drawing order. Each draw picks among the numbers
// not drawn yet, so it ends after count draws. Needs count <= drawable.
std::vector<int> drawQuestions(RandomSource& random, int drawable, int count);

// A random order of the answers a question has (present[k - 1] for answer k): P[k - 1] is the
// new position of answer k. The n answers there take positions 1..n; a missing one has 0. With
// all four there it draws as a permutation of 1..4, as it always has.
std::array<int, 4> shuffleAnswers(RandomSource& random,
                                  const std::array<bool, 4>& present = {true, true, true, true});

// The new positions of the correct answers named by the digits of answerCode, ascending;
// digits outside 1..4, and answers with position 0, name no answer. "0" when no digit names
// one.
std::string sessionKey(std::int32_t answerCode, const std::array<int, 4>& permutation);

// Whether every character of answerCode in decimal names one of the answers 1..4. A code that
// fails (0, 5, 15, a negative one) would grade every student wrong on its question.
bool namesOnlyAnswers(std::int32_t answerCode);

}  // namespace session_draw
