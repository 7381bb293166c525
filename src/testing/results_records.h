#pragma once
// The results of finished sessions: statistika2.dat (one 284-byte record per asked question)
// and ocenka2.dat (one 70-byte journal record per session). Texts are CP1251.

#include <QByteArray>
#include <string>

struct StatisticsRecord {
    static constexpr int kSize = 284;

    // Always 1 in the file; the statistics window uses it as its not-yet-counted mark.
    unsigned char pendingMark = 1;
    std::string questionText;  // at most 255
    std::string outcome;       // "y" or "n"
    std::string sessionDate;   // at most 20

    QByteArray encode() const;
    // Decodes the kSize bytes at data.
    static StatisticsRecord decode(const char* data);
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

    QByteArray encode() const;
    // Decodes the kSize bytes at data.
    static JournalRecord decode(const char* data);
    static JournalRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }
    bool operator==(const JournalRecord&) const = default;
};
