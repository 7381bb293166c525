// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_file.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <cmath>
#include <limits>

#include "classroom/class_names.h"

namespace class_file {

namespace {

const QByteArray kChecksumWord = QByteArrayLiteral("sha256");
constexpr qsizetype kChecksumDigits = 64;
// A first line longer than this is no header of ours; the search for it stops there.
constexpr qsizetype kHeaderMax = 64;

QByteArray checksumOf(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// The file's name at the start of a sentence: "Файл публикации".
QString sentenceStart(const Kind& kind) {
    QString what = kind.what;
    what[0] = what[0].toUpper();
    return what;
}

RunTimeError notOurs(const Kind& kind) {
    return RunTimeError(QStringLiteral("Это не %1 программы.").arg(kind.what));
}

RunTimeError otherVersion(const Kind& kind, int version, int newest) {
    const QString advice = version > newest
                               ? QStringLiteral("нужна более новая версия программы")
                               : QStringLiteral("он записан более старой версией программы");
    const QString readable =
        newest == class_names::kFormatVersion
            ? QStringLiteral("версию %1").arg(newest)
            : QStringLiteral("версии от %1 до %2").arg(class_names::kFormatVersion).arg(newest);
    return RunTimeError(QStringLiteral("%1 записан в версии формата %2, а эта программа читает "
                                       "%3: %4.")
                            .arg(sentenceStart(kind))
                            .arg(version)
                            .arg(readable, advice));
}

// The line that starts at `from`, and where the next one starts; empty when no line ends
// within `longest` bytes.
QByteArray lineAt(const QByteArray& bytes, qsizetype from, qsizetype longest, qsizetype* next) {
    const qsizetype end = bytes.indexOf('\n', from);
    if (end < 0 || end - from > longest) {
        return {};
    }
    *next = end + 1;
    return bytes.mid(from, end - from);
}

}  // namespace

QByteArray wrap(const Kind& kind, const QJsonObject& body) {
    return wrap(kind, body, class_names::kFormatVersion);
}

QByteArray wrap(const Kind& kind, const QJsonObject& body, int version) {
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return kind.tag + ' ' + QByteArray::number(version) + '\n' + kChecksumWord + ' ' +
           checksumOf(json) + '\n' + json;
}

QJsonObject unwrap(const Kind& kind, const QByteArray& bytes) {
    return unwrap(kind, bytes, class_names::kFormatVersion, nullptr);
}

QJsonObject unwrap(const Kind& kind, const QByteArray& bytes, int newest, int* version) {
    qsizetype checksumLine = 0;
    const QByteArray header = lineAt(bytes, 0, kHeaderMax, &checksumLine);
    const QList<QByteArray> words = header.split(' ');
    bool isNumber = false;
    const int written = words.size() == 2 ? words[1].toInt(&isNumber) : 0;
    if (words.size() != 2 || words[0] != kind.tag || !isNumber) {
        throw notOurs(kind);
    }
    if (written < class_names::kFormatVersion || written > newest) {
        throw otherVersion(kind, written, newest);
    }
    qsizetype bodyStart = 0;
    const QByteArray checksum =
        lineAt(bytes, checksumLine, kChecksumWord.size() + 1 + kChecksumDigits, &bodyStart);
    const QByteArray body = bytes.mid(bodyStart);
    if (checksum != kChecksumWord + ' ' + checksumOf(body)) {
        throw damaged(kind);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw damaged(kind);
    }
    if (version) {
        *version = written;
    }
    return document.object();
}

RunTimeError damaged(const Kind& kind) {
    return RunTimeError(
        QStringLiteral("%1 повреждён или записан не полностью.").arg(sentenceStart(kind)));
}

RunTimeError inconsistent(const Kind& kind, const QString& what) {
    return RunTimeError(QStringLiteral("%1 противоречив: %2.").arg(sentenceStart(kind), what));
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QString base64(const std::string& bytes) {
    return base64(QByteArray::fromStdString(bytes));
}

QJsonValue BodyReader::field(const char* key) const {
    const auto found = body_.constFind(QLatin1String(key));
    if (found == body_.constEnd()) {
        throw damaged(kind_);
    }
    return *found;
}

QString BodyReader::text(const char* key) const {
    const QJsonValue value = field(key);
    if (!value.isString()) {
        throw damaged(kind_);
    }
    return value.toString();
}

QByteArray BodyReader::bytes(const char* key) const {
    return bytesOf(field(key));
}

std::string BodyReader::cp1251(const char* key) const {
    return bytes(key).toStdString();
}

int BodyReader::integer(const char* key) const {
    return integerOf(field(key));
}

QJsonArray BodyReader::array(const char* key) const {
    const QJsonValue value = field(key);
    if (!value.isArray()) {
        throw damaged(kind_);
    }
    return value.toArray();
}

BodyReader BodyReader::object(const QJsonValue& value) const {
    if (!value.isObject()) {
        throw damaged(kind_);
    }
    return BodyReader(kind_, value.toObject());
}

QByteArray BodyReader::bytesOf(const QJsonValue& value) const {
    if (!value.isString()) {
        throw damaged(kind_);
    }
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        throw damaged(kind_);
    }
    return *std::move(decoded);
}

int BodyReader::integerOf(const QJsonValue& value) const {
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number) ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        throw damaged(kind_);
    }
    return static_cast<int>(number);
}

}  // namespace class_file
