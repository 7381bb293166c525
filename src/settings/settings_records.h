// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the working folder: fn.dat (questions per student and grade ranges, 55 bytes)
// and timdat.dat (time limit, 8 bytes). Texts are CP1251.

#include <QByteArray>
#include <cstdint>
#include <string>

struct TestSettingsRecord {
    static constexpr int kSize = 55;
    static constexpr std::size_t kFieldMax = 10;

    std::string questionCount;
    std::string grade5Range;
    std::string grade4Range;
    std::string grade3Range;
    std::string grade2Range;

    QByteArray encode() const;
    static TestSettingsRecord decode(const QByteArray& bytes);
    bool operator==(const TestSettingsRecord&) const = default;
};

struct TimeSettingsRecord {
    static constexpr int kSize = 8;

    std::int32_t minutes = 0;
    bool timeLimitMirror = false;
    bool timeLimitOn = false;
    bool showClock = false;

    QByteArray encode() const;
    static TimeSettingsRecord decode(const QByteArray& bytes);
    bool operator==(const TimeSettingsRecord&) const = default;
};
