// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lock_record.h"

#include <unistd.h>
#include <QList>
#include <QSysInfo>

namespace lock_record {

namespace {

QString userName() {
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QString::number(::getuid()) : name;
}

QDateTime moment(const QByteArray& line) {
    return QDateTime::fromString(QString::fromUtf8(line), Qt::ISODate);
}

}  // namespace

QByteArray stamp(std::time_t moment) {
    std::tm parts{};
    char text[32] = {};
    if (::gmtime_r(&moment, &parts) == nullptr) {
        return {};
    }
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return QByteArray(text, static_cast<qsizetype>(length));
}

QByteArray head(std::time_t since) {
    return (QSysInfo::machineHostName() + u'\n' + userName() + u'\n').toUtf8() + stamp(since) +
           '\n';
}

std::optional<Record> parse(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines.at(0).isEmpty()) {
        return std::nullopt;
    }
    Record record{QString::fromUtf8(lines.at(0)), QString::fromUtf8(lines.at(1)),
                  moment(lines.at(2)), {}};
    // A record of three lines was written before records were refreshed.
    record.refreshed = lines.size() > 3 && !lines.at(3).isEmpty() ? moment(lines.at(3))
                                                                   : record.since;
    if (!record.since.isValid() || !record.refreshed.isValid()) {
        return std::nullopt;
    }
    return record;
}

bool isOurs(const Record& record) {
    return record.computer == QSysInfo::machineHostName() && record.user == userName();
}

std::chrono::seconds freshFor(const Record& record, const QDateTime& now,
                              std::chrono::seconds freshness) {
    const qint64 age = record.refreshed.secsTo(now);
    // A record dated ahead comes from a computer whose clock runs ahead: it stays fresh for the
    // difference as well, up to an hour; a record further ahead is of a broken clock and is not
    // believed, so that it cannot keep the folder for good.
    constexpr qint64 kClockAheadMax = 3600;
    if (age >= freshness.count() || -age > kClockAheadMax) {
        return std::chrono::seconds(0);
    }
    return freshness - std::chrono::seconds(age);
}

}  // namespace lock_record
