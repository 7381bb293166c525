// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/station_progress.h"

#include <QJsonObject>
#include <array>
#include <utility>

#include "classroom/class_file.h"
#include "classroom/class_names.h"
#include "core/run_time_error.h"

namespace station_progress {

namespace {

const class_file::Kind kKind{QByteArrayLiteral("zachet-progress"),
                             QStringLiteral("файл состояния станции")};

using State = StationProgress::State;
const std::array<std::pair<State, QLatin1String>, 3> kStateNames{{
    {State::Waiting, QLatin1String("waiting")},
    {State::Answering, QLatin1String("answering")},
    {State::Finished, QLatin1String("finished")},
}};

QString nameOf(State state) {
    for (const auto& [known, name] : kStateNames) {
        if (known == state) {
            return name;
        }
    }
    return {};
}

State stateNamed(const QString& name) {
    for (const auto& [state, known] : kStateNames) {
        if (known == name) {
            return state;
        }
    }
    throw class_file::damaged(kKind);
}

// A count that is at least `least`.
int countIn(const class_file::BodyReader& body, const char* key, int least) {
    const int count = body.integer(key);
    if (count < least) {
        throw class_file::inconsistent(
            kKind, QStringLiteral("%1 = %2").arg(QLatin1String(key)).arg(count));
    }
    return count;
}

}  // namespace

QByteArray encode(const StationProgress& progress) {
    return class_file::wrap(kKind,
                            QJsonObject{{QStringLiteral("stationId"), progress.stationId},
                                        {QStringLiteral("computer"), progress.computer},
                                        {QStringLiteral("student"), progress.student},
                                        {QStringLiteral("state"), nameOf(progress.state)},
                                        {QStringLiteral("question"), progress.question},
                                        {QStringLiteral("questions"), progress.questions},
                                        {QStringLiteral("secondsLeft"), progress.secondsLeft},
                                        {QStringLiteral("grade"), progress.grade},
                                        {QStringLiteral("unsent"), progress.unsent},
                                        {QStringLiteral("updated"),
                                         progress.updated.toUTC().toString(Qt::ISODateWithMs)}});
}

StationProgress decode(const QByteArray& bytes) {
    const class_file::BodyReader body(kKind, class_file::unwrap(kKind, bytes));
    StationProgress progress;
    progress.stationId = body.text("stationId");
    if (!class_names::isId(progress.stationId)) {
        throw RunTimeError(QStringLiteral("В файле состояния станции неверный идентификатор «%1».")
                               .arg(progress.stationId));
    }
    progress.computer = body.text("computer");
    progress.student = body.text("student");
    progress.state = stateNamed(body.text("state"));
    progress.question = countIn(body, "question", 0);
    progress.questions = countIn(body, "questions", 0);
    progress.secondsLeft = countIn(body, "secondsLeft", -1);
    progress.grade = body.text("grade");
    progress.unsent = countIn(body, "unsent", 0);
    const QString updated = body.text("updated");
    if (!updated.isEmpty()) {
        progress.updated = QDateTime::fromString(updated, Qt::ISODateWithMs);
        if (!progress.updated.isValid()) {
            throw class_file::damaged(kKind);
        }
        progress.updated = progress.updated.toUTC();
    }
    return progress;
}

}  // namespace station_progress
