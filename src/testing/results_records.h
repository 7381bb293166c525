// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of finished sessions: statistika2.dat (one 284-byte record per asked question)
// and ocenka2.dat (one 70-byte journal record per session). Texts are CP1251.

#include <QByteArray>
#include <string>
#include <string_view>

struct StatisticsRecord {
    static constexpr int kSize = 284;
    // Where each field's length byte is in the record, and the longest text it holds.
    static constexpr int kQuestionTextField = 1;
    static constexpr int kQuestionTextMax = 255;
    static constexpr int kOutcomeField = 257;
    static constexpr int kOutcomeMax = 5;
    static constexpr int kSessionDateField = 263;
    static constexpr int kSessionDateMax = 20;

    // Always 1 in the file; the statistics window uses it as its not-yet-counted mark.
    unsigned char pendingMark = 1;
    std::string questionText;  // at most 255
    std::string outcome;       // "y" or "n"
    std::string sessionDate;   // at most 20

    // The texts of a record seen in place in its bytes, for scanning without copies.
    struct View {
        std::string_view questionText;
        std::string_view outcome;
        std::string_view sessionDate;
    };

    QByteArray encode() const;
    // Decodes the kSize bytes at data.
    static StatisticsRecord decode(const char* data);
    // The texts of the kSize bytes at data, valid as long as those bytes are.
    static View view(const char* data);
    static StatisticsRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }
    bool operator==(const StatisticsRecord&) const = default;
};

struct JournalRecord {
    static constexpr int kSize = 70;

    std::string date;         // at most 15
    std::string studentName;  // at most 50
    std::string grade;        // at most 2

    // The texts of a record seen in place in its bytes, for scanning without copies.
    struct View {
        std::string_view date;
        std::string_view studentName;
        std::string_view grade;
    };

    QByteArray encode() const;
    // Decodes the kSize bytes at data.
    static JournalRecord decode(const char* data);
    // The texts of the kSize bytes at data, valid as long as those bytes are.
    static View view(const char* data);
    static JournalRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }
    bool operator==(const JournalRecord&) const = default;
};
