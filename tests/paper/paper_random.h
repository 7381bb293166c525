// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random sources for the generator's tests: a script that fails the test instead of spinning
// when the code draws more than foreseen, and a fixed-seed engine for whole runs.

#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "system/random_source.h"

class StrictScript : public RandomSource {
public:
    StrictScript() = default;
    explicit StrictScript(std::initializer_list<int> values) : script(values) {}

    int uniform(int low, int high) override {
        requests.emplace_back(low, high);
        if (script.empty()) {
            throw std::logic_error("the random script is exhausted");
        }
        const int value = script.front();
        script.pop_front();
        if (value < low || value > high) {
            throw std::logic_error("a scripted value is outside the asked range");
        }
        return value;
    }

    std::deque<int> script;
    std::vector<std::pair<int, int>> requests;
};

class FixedSeedRandom : public RandomSource {
public:
    explicit FixedSeedRandom(unsigned seed) : engine_(seed) {}
    // The engine's output is the same everywhere; a distribution's use of it is not, so the
    // range is taken by remainder to keep whole runs repeatable with any standard library.
    int uniform(int low, int high) override {
        if (high <= low) {
            return low;
        }
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::mt19937 engine_;
};
