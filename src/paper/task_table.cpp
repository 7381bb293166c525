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

Permutation drawPermutation(RandomSource& random) {
    Permutation p{};
    p[0] = random.uniform(1, 4);
    for (std::size_t i = 1; i < p.size(); ++i) {
        do {
            p[i] = random.uniform(1, 4);
        } while (std::find(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(i), p[i]) !=
                 p.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return p;
}

std::int32_t renumberCode(std::int32_t code, const Permutation& p) {
    std::string digits;
    for (const char c : std::to_string(code)) {
        if (c >= '1' && c <= '4' && digits.size() < kMaxCodeDigits) {
            digits.push_back(static_cast<char>('0' + p[static_cast<std::size_t>(c - '1')]));
        }
    }
    if (digits.empty()) {
        return 0;
    }
    return std::stoi(answer_code::digitSort(digits));
}

QuestionRecord shuffled(const QuestionRecord& question, const Permutation& p) {
    QuestionRecord task = question;
    const std::array<std::string*, 4> positions = {&task.answer1, &task.answer2, &task.answer3,
                                                   &task.answer4};
    for (int i = 1; i <= 4; ++i) {
        *positions[static_cast<std::size_t>(p[static_cast<std::size_t>(i - 1)] - 1)] =
            question.answer(i);
    }
    task.answerCode = renumberCode(question.answerCode, p);
    return task;
}

std::vector<QuestionRecord> build(const std::vector<QuestionRecord>& bank, RandomSource& random) {
    std::vector<QuestionRecord> tasks;
    for (const QuestionRecord& question : bank) {
        if (isTask(question)) {
            tasks.push_back(shuffled(question, drawPermutation(random)));
        }
    }
    return tasks;
}

}  // namespace task_table
