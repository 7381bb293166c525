// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/paper_variants.h"

#include <algorithm>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "system/random_source.h"

namespace paper_variants {
namespace {

const std::string kVariant = cp1251::encode(QStringLiteral("Вариант  "));
const std::string kTask = cp1251::encode(QStringLiteral("Задача "));
const std::string kKeyTask = cp1251::encode(QStringLiteral("Задача  "));
const std::string kQuestionCount = cp1251::encode(QStringLiteral("Количество вопросов  -  "));
const std::string kTaskEnd = "    ";
const std::string kVariantEnd = "    ";
const std::string kLastLine = "     ";

// The heading loop never runs away on a huge variant count with no tasks to print.
int variantsWritten(const Counts& counts) {
    // With no tasks per variant the product of the counts is 0 however many variants are typed, so
    // an upper limit on that product cannot bound the loop. Here 5000 variants become 100, while 7
    // stay 7.
    return counts.tasksPerVariant > 0 ? counts.variants
                                      : std::min(counts.variants, kMaxEmptyVariants);
}

}  // namespace

Counts readCounts(std::string_view variantsText, std::string_view tasksText) {
    // Tested before the conversion, so an empty field sets the flag and never reaches strToInt.
    if (variantsText.empty() || tasksText.empty()) {
        return Counts{.fieldEmpty = true};
    }
    return Counts{.variants = strToInt(variantsText), .tasksPerVariant = strToInt(tasksText)};
}

std::string questionCountLine(std::int64_t questions) {
    return kQuestionCount + std::to_string(questions);
}

std::vector<int> drawSelection(std::int64_t count, int taskCount, RandomSource& random) {
    std::vector<int> selection;
    // The second bound ends the loop once all numbers are used; without it the redraw below would
    // search forever for a new one. A count of 5 with 3 tasks gives 3 numbers.
    for (std::int64_t drawn = 0; drawn < count && drawn < taskCount; ++drawn) {
        int number = 0;
        do {
            number = random.uniform(1, taskCount);
        } while (std::find(selection.begin(), selection.end(), number) != selection.end());
        selection.push_back(number);
    }
    return selection;
}

std::vector<std::string> lines(const std::vector<QuestionRecord>& tasks,
                               const std::vector<int>& selection, const Counts& counts,
                               bool withKey) {
    const int variants = variantsWritten(counts);
    const int perVariant = counts.tasksPerVariant;
    auto taskAt = [&](int v, int t) -> const QuestionRecord& {
        const std::size_t position = static_cast<std::size_t>((v - 1) * perVariant + (t - 1));
        return tasks.at(static_cast<std::size_t>(selection.at(position) - 1));
    };

    std::vector<std::string> result;
    for (int v = 1; v <= variants; ++v) {
        result.push_back(kVariant + std::to_string(v));
        for (int t = 1; t <= perVariant; ++t) {
            const QuestionRecord& task = taskAt(v, t);
            result.push_back(kTask + std::to_string(t) + "  " + task.question);
            // Only the answers with text are printed, numbered as the key names them.
            int printed = 0;
            for (int a = 1; a <= 4; ++a) {
                if (!task.answer(a).empty()) {
                    result.push_back("  " + std::to_string(++printed) + "   " + task.answer(a));
                }
            }
            result.push_back(kTaskEnd);
        }
        result.push_back(kVariantEnd);
    }
    if (withKey) {
        for (int v = 1; v <= variants; ++v) {
            result.push_back(kVariant + std::to_string(v));
            for (int t = 1; t <= perVariant; ++t) {
                result.push_back(kKeyTask + std::to_string(t) + " - " +
                                 std::to_string(taskAt(v, t).answerCode));
            }
            result.push_back(kVariantEnd);
        }
    }
    result.push_back(kLastLine);
    return result;
}

}  // namespace paper_variants
