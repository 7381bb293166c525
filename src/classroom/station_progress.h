// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a station reports to the class window: one small file per station, rewritten whole.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct StationProgress {
    enum class State { Waiting, Answering, Finished };

    QString stationId;
    QString computer;
    QString student;        // empty while nobody sits
    State state = State::Waiting;
    int question = 0;       // the question on screen, from 1, while answering
    int questions = 0;      // questions per student
    int secondsLeft = -1;   // -1 without a time limit
    QString grade;          // the last finished session's grade
    int unsent = 0;         // finished sessions still in the station's outbox
    QDateTime updated;      // when the station wrote this, UTC

    bool operator==(const StationProgress&) const = default;
};

namespace station_progress {

QByteArray encode(const StationProgress& progress);
// Throws a RunTimeError for a file that is not a progress file of this program.
StationProgress decode(const QByteArray& bytes);

}  // namespace station_progress
