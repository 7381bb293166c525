// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording and deterministic stand-ins for the platform services.

#include <QString>
#include <algorithm>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "system/calendar.h"
#include "system/random_source.h"
#include "system/services.h"
#include "system/tone.h"
#include "system/word_launcher.h"

class RecordingTone : public Tone {
public:
    void beep(int hertz, int milliseconds) override { beeps.emplace_back(hertz, milliseconds); }
    std::vector<std::pair<int, int>> beeps;
};

// Returns the queued numbers in order (clamped to the asked range), then the lowest value.
class ScriptedRandom : public RandomSource {
public:
    int uniform(int low, int high) override;
    std::deque<int> script;
    std::vector<std::pair<int, int>> requests;
};

// A reproducible stream of numbers from a fixed seed, for tests that run many draws.
class SeededMersenneRandom : public RandomSource {
public:
    explicit SeededMersenneRandom(unsigned seed) : engine_(seed) {}
    int uniform(int low, int high) override {
        return std::uniform_int_distribution<int>(low, std::max(low, high))(engine_);
    }

private:
    std::mt19937 engine_;
};

class FixedCalendar : public Calendar {
public:
    QDate today() const override { return day; }
    QString todayShortDate() const override { return date; }
    QChar decimalSeparator() const override { return separator; }
    QDate day{2026, 12, 22};
    QString date = QStringLiteral("22.12.2026");
    QChar separator = QLatin1Char(',');
};

// Records the files it is asked to open; starts nothing.
class RecordingWordLauncher : public WordLauncher {
public:
    bool open(const QString& fileName) override {
        opened.push_back(fileName);
        return starts;
    }
    std::vector<QString> opened;
    bool starts = true;  // false: behaves as if no word processor could be started
};

struct FakeServices {
    RecordingTone tone;
    ScriptedRandom random;
    FixedCalendar calendar;
    RecordingWordLauncher wordLauncher;
    Services services{tone, random, calendar, wordLauncher};
};
