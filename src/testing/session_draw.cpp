// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/session_draw.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "bank/answer_code.h"
#include "system/random_source.h"

namespace session_draw {

namespace {

// Takes numbers out of pool at random until count are taken.
std::vector<int> takeAtRandom(RandomSource& random, std::vector<int> pool, int count) {
    std::vector<int> taken;
    taken.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int last = static_cast<int>(pool.size()) - 1;
        const int index = random.uniform(0, last);
        taken.push_back(pool[static_cast<std::size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return taken;
}

}  // namespace

std::vector<int> drawQuestions(RandomSource& random, int drawable, int count) {
    if (count > drawable || count < 0) {
        throw std::invalid_argument("more questions asked for than can be drawn");
    }
    std::vector<int> pool(static_cast<std::size_t>(drawable));
    std::iota(pool.begin(), pool.end(), 1);
    return takeAtRandom(random, std::move(pool), count);
}

std::array<int, 4> shuffleAnswers(RandomSource& random, const std::array<bool, 4>& present) {
    const int count = static_cast<int>(std::count(present.begin(), present.end(), true));
    std::vector<int> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), 1);
    const std::vector<int> order = takeAtRandom(random, std::move(positions), count);
    std::array<int, 4> permutation{};
    std::size_t next = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (present[k]) {
            permutation[k] = order[next++];
        }
    }
    return permutation;
}

std::string sessionKey(std::int32_t answerCode, const std::array<int, 4>& permutation) {
    std::string positions;
    for (const char digit : std::to_string(answerCode)) {
        if (digit < '1' || digit > '4') {
            continue;
        }
        if (const int position = permutation[static_cast<std::size_t>(digit - '1')]; position != 0) {
            positions += static_cast<char>('0' + position);
        }
    }
    return positions.empty() ? std::string("0") : answer_code::digitSort(positions);
}

bool namesOnlyAnswers(std::int32_t answerCode) {
    const std::string digits = std::to_string(answerCode);
    return std::all_of(digits.begin(), digits.end(),
                       [](char digit) { return digit >= '1' && digit <= '4'; });
}

}  // namespace session_draw
