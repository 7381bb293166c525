// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_session.h"

#include <QJsonArray>
#include <QJsonObject>

#include "classroom/class_file.h"
#include "classroom/class_names.h"
#include "core/run_time_error.h"

namespace class_session {

namespace {

const class_file::Kind kKind{QByteArrayLiteral("zachet-session"), QStringLiteral("файл сеанса")};

// The records travel as the bytes the results files hold, so that the teacher appends exactly
// what the station made, and the records' own checks apply to them.
QByteArray ofSize(QByteArray record, int size) {
    if (record.size() != size) {
        throw class_file::damaged(kKind);
    }
    return record;
}

void refuseWrongId(const QString& id, bool mayBeEmpty) {
    if (!class_names::isId(id) && !(mayBeEmpty && id.isEmpty())) {
        throw RunTimeError(QStringLiteral("В файле сеанса неверный идентификатор «%1».").arg(id));
    }
}

// The statistics are left to the check against the publication, which names the record that
// does not match.
void refuseInconsistent(const FinishedSession& finished) {
    const std::size_t asked = finished.session.questions.size();
    if (finished.bankNumbers.size() != asked) {
        throw class_file::inconsistent(
            kKind, QStringLiteral("вопросов в записи сеанса %1, номеров вопросов банка %2")
                       .arg(asked)
                       .arg(finished.bankNumbers.size()));
    }
    for (const int number : finished.bankNumbers) {
        if (number < 1) {
            throw class_file::inconsistent(kKind,
                                           QStringLiteral("номер вопроса банка %1").arg(number));
        }
    }
}

}  // namespace

QByteArray encode(const ClassSession& session) {
    const FinishedSession& finished = session.finished;
    QJsonArray statistics;
    for (const StatisticsRecord& record : finished.statistics) {
        statistics.append(class_file::base64(record.encode()));
    }
    QJsonArray bankNumbers;
    for (const int number : finished.bankNumbers) {
        bankNumbers.append(number);
    }
    return class_file::wrap(
        kKind,
        QJsonObject{{QStringLiteral("id"), session.id},
                    {QStringLiteral("publicationId"), session.publicationId},
                    {QStringLiteral("stationId"), session.stationId},
                    {QStringLiteral("computer"), session.computer},
                    {QStringLiteral("statistics"), statistics},
                    {QStringLiteral("journal"), class_file::base64(finished.journal.encode())},
                    {QStringLiteral("session"), class_file::base64(finished.session.encode())},
                    {QStringLiteral("bankNumbers"), bankNumbers}});
}

ClassSession decode(const QByteArray& bytes) {
    const class_file::BodyReader body(kKind, class_file::unwrap(kKind, bytes));
    ClassSession session;
    session.formatVersion = class_names::kFormatVersion;
    session.id = body.text("id");
    session.publicationId = body.text("publicationId");
    session.stationId = body.text("stationId");
    session.computer = body.text("computer");
    refuseWrongId(session.id, false);
    refuseWrongId(session.publicationId, true);
    refuseWrongId(session.stationId, true);

    FinishedSession& finished = session.finished;
    for (const QJsonValue& value : body.array("statistics")) {
        finished.statistics.push_back(
            StatisticsRecord::decode(ofSize(body.bytesOf(value), StatisticsRecord::kSize)));
    }
    finished.journal = JournalRecord::decode(ofSize(body.bytes("journal"), JournalRecord::kSize));
    const QByteArray record = ofSize(body.bytes("session"), SessionRecord::kSize);
    if (!SessionRecord::isWhole(record.constData())) {
        throw class_file::damaged(kKind);
    }
    finished.session = SessionRecord::decode(record.constData());
    for (const QJsonValue& value : body.array("bankNumbers")) {
        finished.bankNumbers.push_back(body.integerOf(value));
    }
    refuseInconsistent(finished);
    return session;
}

}  // namespace class_session
