// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-question table of the statistics window: one entry per question text, in the order in
// which each text first occurs in statistika2.dat. It lives for the whole run.

#include <string>
#include <vector>

struct QuestionTally {
    std::string questionText;  // CP1251, as stored in statistika2.dat
    int rightTotal = 0;        // records with outcome "y"
    int wrongTotal = 0;        // records with outcome "n"
    int percentRight = 0;      // right share in whole percent, halves to even

    bool operator==(const QuestionTally&) const = default;
};

struct QuestionTable {
    std::vector<QuestionTally> entries;
};
