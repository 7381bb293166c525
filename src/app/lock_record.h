// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What .zachet.lock says about who holds the working folder: four lines, the computer, the
// user, since when (UTC) and when the holder last said it still runs (UTC). On shares whose
// locks may stay on one computer that last line is what keeps other computers out, so it is
// kept fresh while the program runs.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <ctime>
#include <optional>

namespace lock_record {

struct Record {
    QString computer;
    QString user;
    QDateTime since;
    QDateTime refreshed;
};

// The longest record read back; a longer file is not a record of ours.
inline constexpr qint64 kLongest = 512;

// The lines before the refreshed time, for this computer and user, held since `since`.
QByteArray head(std::time_t since);
// A moment as the record writes it: "2027-01-02T20:51:51Z". Needs nothing but the C library,
// so that a thread may still call it while the program exits.
QByteArray stamp(std::time_t moment);

// The record in a lock file's first bytes; nothing when they are no record (an empty file, a
// record cut short, another program's text).
std::optional<Record> parse(const QByteArray& bytes);

// Whether the record was written by this computer's same user.
bool isOurs(const Record& record);

// How long until a record refreshed `age` ago is no longer fresh; zero once it is stale. A
// record dated further ahead than the freshness itself is not believed: a stopped computer whose
// clock runs ahead would otherwise keep the folder for as long as its clock is ahead.
std::chrono::seconds freshFor(const Record& record, const QDateTime& now,
                              std::chrono::seconds freshness);

}  // namespace lock_record
