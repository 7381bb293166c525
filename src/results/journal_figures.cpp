// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/journal_figures.h"

#include <cstdio>
#include <string>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "results/percent.h"

namespace journal_figures {

namespace {

// Up to 15 significant digits, no exponent, no trailing zeros, '.' as the separator.
std::string generalFormat(double value) {
    char buffer[64];
    // %g switches to exponent notation for very small values, which the check for 'e' below
    // detects.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find('e') != std::string::npos) {
        // Only magnitudes far below one grade get here; the first four characters are all that
        // is shown, so plain fixed notation is enough.
        std::snprintf(buffer, sizeof buffer, "%.20f", value);
        text = buffer;
        // Trailing zeros go first, then a decimal point left bare at the end.
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

}  // namespace

void add(Figures& figures, std::string_view grade) {
    // Parsing comes before any counter changes, because a throw here must leave figures untouched.
    const int value = strToInt(grade);
    ++figures.records;
    figures.gradeSum += value;
    // This compares the text while the switch compares the number, so a grade spelled differently
    // but parsed as 5 counts in fives and not in good.
    if (grade == "4" || grade == "5") {
        ++figures.good;
    }
    switch (value) {
        case 5:
            ++figures.fives;
            break;
        case 4:
            ++figures.fours;
            break;
        case 3:
            ++figures.threes;
            break;
        case 2:
            ++figures.twos;
            break;
        // Other grades still count in records and gradeSum, and so affect the mean.
        default:
            break;
    }
}

Figures compute(const std::vector<JournalRecord>& records) {
    Figures figures;
    for (const JournalRecord& record : records) {
        add(figures, record.grade);
    }
    return figures;
}

QString meanText(const Figures& figures, QChar decimalSeparator) {
    QString text = QString::fromStdString(generalFormat(figures.gradeSum / figures.records));
    text.replace(QLatin1Char('.'), decimalSeparator);
    // The text is cut, not rounded: a sum of 11 over 3 records gives 3.66666666666667 and shows as
    // "3,66" with a comma separator.
    return text.left(4);
}

int qualityPercent(const Figures& figures) {
    return percent::halfEven(figures.good, figures.records);
}

QString period(std::string_view firstDate, std::string_view lastDate) {
    return QStringLiteral("с   ") + cp1251::decode(firstDate) + QStringLiteral("  по  ") +
           cp1251::decode(lastDate);
}

QString period(const std::vector<JournalRecord>& records) {
    // Takes the records in their given order; the dates themselves are not compared.
    return period(records.front().date, records.back().date);
}

}  // namespace journal_figures
