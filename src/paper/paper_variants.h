// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paper variants drawn from the task table: the counts typed by the teacher, the selection of
// distinct tasks and the lines written into the editor. Texts are CP1251 bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"

class RandomSource;

namespace paper_variants {

struct Counts {
    int variants = 0;
    int tasksPerVariant = 0;
    bool fieldEmpty = false;  // either field was empty: both counts are 0

    // V x K, without overflow; two negative counts give a positive product.
    std::int64_t questions() const {
        return std::int64_t{variants} * std::int64_t{tasksPerVariant};
    }
};

// Reads the two count fields; text that is not an integer throws the conversion error.
Counts readCounts(std::string_view variantsText, std::string_view tasksText);

// The line written before the task count is compared.
std::string questionCountLine(std::int64_t questions);

// count distinct task numbers in 1..taskCount, in drawing order: each drawn uniformly until it
// differs from those before. Nothing is drawn for a count of zero or less. Requires
// count <= taskCount.
std::vector<int> drawSelection(std::int64_t count, int taskCount, RandomSource& random);

// With no task per variant only the variant headings are written, at most this many of them.
inline constexpr int kMaxEmptyVariants = 100;

// The editor's whole text after a generation, one paragraph per line: the variants, the answer
// key when asked for, and the closing line of five spaces. selection holds V x K numbers. A
// task's answers with text are printed in order and numbered from 1; the table's tasks have them
// in the first positions, so the numbers are those of their renumbered codes.
std::vector<std::string> lines(const std::vector<QuestionRecord>& tasks,
                               const std::vector<int>& selection, const Counts& counts,
                               bool withKey);

}  // namespace paper_variants
