// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The container every file of a class folder is written in: a first line naming the kind of
// file and the format version ("zachet-publication 1"), a second line with the SHA-256 of the
// body ("sha256 <64 hex digits>"), then the body, a JSON object. A file cut short or altered
// fails the checksum and is refused as damaged before any of it is used. Bytes (the data
// files, the pictures, CP1251 texts) travel as base64, so that they come back exactly.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>
#include <utility>

#include "core/run_time_error.h"

namespace class_file {

struct Kind {
    QByteArray tag;  // the first word of the first line
    QString what;    // the file's name in messages, "файл публикации"
};

QByteArray wrap(const Kind& kind, const QJsonObject& body);
QByteArray wrap(const Kind& kind, const QJsonObject& body, int version);
// The body of a file of this kind in the program's format version; throws a RunTimeError
// naming what is wrong: another kind or not the program's file, another version, damaged.
QJsonObject unwrap(const Kind& kind, const QByteArray& bytes);
// The same for a kind read in the versions from the program's format version up to newest;
// the file's own version goes to *version.
QJsonObject unwrap(const Kind& kind, const QByteArray& bytes, int newest, int* version);

RunTimeError damaged(const Kind& kind);
// A file whose checksum holds but whose content does not make sense.
RunTimeError inconsistent(const Kind& kind, const QString& what);

QString base64(const QByteArray& bytes);
QString base64(const std::string& bytes);

// The body's fields; a field that is missing or of the wrong type makes the file damaged.
class BodyReader {
public:
    BodyReader(const Kind& kind, QJsonObject body) : kind_(kind), body_(std::move(body)) {}

    QString text(const char* key) const;
    QByteArray bytes(const char* key) const;
    std::string cp1251(const char* key) const;
    int integer(const char* key) const;
    QJsonArray array(const char* key) const;
    BodyReader object(const QJsonValue& value) const;
    // A base64 element of an array.
    QByteArray bytesOf(const QJsonValue& value) const;
    int integerOf(const QJsonValue& value) const;

    const Kind& kind() const { return kind_; }

private:
    QJsonValue field(const char* key) const;

    const Kind& kind_;
    QJsonObject body_;
};

}  // namespace class_file
