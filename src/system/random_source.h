// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one random source of the run, seeded once at start.

#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer from low to high inclusive; low when high < low.
    virtual int uniform(int low, int high) = 0;
};

class SeededRandom : public RandomSource {
public:
    SeededRandom() : engine_(std::random_device{}()) {}
    int uniform(int low, int high) override;

private:
    std::mt19937 engine_;
};
