#pragma once
// The platform services the windows use, one real implementation each; tests pass their own.

class Tone;
class RandomSource;
class Calendar;

struct Services {
    Tone& tone;
    RandomSource& random;
    Calendar& calendar;
};
