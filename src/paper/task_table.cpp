// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/task_table.h"

#include <algorithm>
#include <string>

#include "bank/answer_code.h"
#include "system/random_source.h"

namespace task_table {
namespace {

constexpr std::size_t kMaxCodeDigits = 4;

}  // namespace

bool isTask(const QuestionRecord& question) {
    return question.pictureName == "n";
}

std::vector<int> presentAnswers(const QuestionRecord& question) {
    std::vector<int> present;
    for (int i = 1; i <= 4; ++i) {
        if (!question.answer(i).empty()) {
            present.push_back(i);
        }
    }
    return present;
}

Permutation drawPermutation(RandomSource& random, int n) {
    if (n < 2) {
        Permutation identity;
        for (int k = 1; k <= n; ++k) {
            identity.push_back(k);
        }
        return identity;
    }
    Permutation p;
    while (static_cast<int>(p.size()) < n) {
        int value = 0;
        do {
            value = random.uniform(1, n);
        } while (std::find(p.begin(), p.end(), value) != p.end());
        p.push_back(value);
    }
    return p;
}

std::int32_t renumberCode(std::int32_t code, const AnswerPositions& positions) {
    std::string digits;
    for (const char c : std::to_string(code)) {
        if (c < '1' || c > '4' || digits.size() >= kMaxCodeDigits) {
            continue;
        }
        const int position = positions[static_cast<std::size_t>(c - '1')];
        if (position > 0) {
            digits.push_back(static_cast<char>('0' + position));
        }
    }
    if (digits.empty()) {
        return 0;
    }
    return std::stoi(answer_code::digitSort(digits));
}

QuestionRecord shuffled(const QuestionRecord& question, const Permutation& p) {
    const std::vector<int> present = presentAnswers(question);
    Q_ASSERT(p.size() == present.size());
    QuestionRecord task = question;
    const std::array<std::string*, 4> places = {&task.answer1, &task.answer2, &task.answer3,
                                                &task.answer4};
    for (std::string* place : places) {
        place->clear();
    }
    AnswerPositions positions{};
    for (std::size_t k = 0; k < present.size(); ++k) {
        const int from = present[k];
        positions[static_cast<std::size_t>(from - 1)] = p[k];
        *places[static_cast<std::size_t>(p[k] - 1)] = question.answer(from);
    }
    task.answerCode = renumberCode(question.answerCode, positions);
    return task;
}

std::vector<QuestionRecord> build(const std::vector<QuestionRecord>& bank, RandomSource& random) {
    std::vector<QuestionRecord> tasks;
    for (const QuestionRecord& question : bank) {
        if (isTask(question)) {
            const int present = static_cast<int>(presentAnswers(question).size());
            tasks.push_back(shuffled(question, drawPermutation(random, present)));
        }
    }
    return tasks;
}

}  // namespace task_table
