// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform services the windows use, one real implementation each; tests pass their own.

class Tone;
class RandomSource;
class Calendar;
class WordLauncher;

struct Services {
    Tone& tone;
    RandomSource& random;
    Calendar& calendar;
    WordLauncher& wordLauncher;
};
