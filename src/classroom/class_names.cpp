// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_names.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace class_names {

namespace {

constexpr int kIdLength = 32;
constexpr int kNameMax = 64;

bool isLowerHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

}  // namespace

QString newId() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString id;
    for (const quint32 word : words) {
        id += QStringLiteral("%1").arg(word, 8, 16, QChar(u'0'));
    }
    return id;
}

bool isId(const QString& text) {
    return text.size() == kIdLength && std::all_of(text.begin(), text.end(), isLowerHex);
}

bool isPortableName(const QString& name) {
    if (name.isEmpty() || name.size() > kNameMax) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

QString publicationFile(const QString& id) {
    return kPublicationPrefix + id;
}

QString sessionFile(const QString& id) {
    return kSessionPrefix + id;
}

QString stationFile(const QString& id) {
    return kStationPrefix + id;
}

QString idIn(const QString& fileName, const QString& prefix) {
    if (!fileName.startsWith(prefix)) {
        return {};
    }
    const QString id = fileName.mid(prefix.size());
    return isId(id) ? id : QString();
}

}  // namespace class_names
