// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/class_address.h"

#include <QStringList>

#include "classroom/folder_transport.h"
#include "classroom/server/server_transport.h"

namespace class_address {

namespace {

bool isUri(const QString& address) {
    return address.startsWith(QLatin1String("postgresql://")) || address.startsWith(QLatin1String("postgres://"));
}

// A URI without the password of its user part and of its query.
QString uriWithoutPassword(const QString& uri) {
    const qsizetype hostStart = uri.indexOf(QLatin1String("://")) + 3;
    qsizetype hostEnd = uri.size();
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?')}) {
        if (const qsizetype at = uri.indexOf(end, hostStart); at >= 0) {
            hostEnd = std::min(hostEnd, at);
        }
    }
    QString authority = uri.mid(hostStart, hostEnd - hostStart);
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        if (const qsizetype colon = authority.left(at).indexOf(QLatin1Char(':')); colon >= 0) {
            authority.remove(colon, at - colon);
        }
    }
    QString rest = uri.mid(hostEnd);
    if (const qsizetype question = rest.indexOf(QLatin1Char('?')); question >= 0) {
        QStringList kept;
        for (const QString& parameter : rest.mid(question + 1).split(QLatin1Char('&'))) {
            if (!parameter.startsWith(QLatin1String("password="))) {
                kept << parameter;
            }
        }
        rest = rest.left(question) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    return uri.left(hostStart) + authority + rest;
}

// A key/value string without its password pair: keys, "=", and values bare or in single quotes
// with backslash escapes, as libpq reads them.
QString pairsWithoutPassword(const QString& text) {
    QStringList kept;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        if (i == n) {
            break;
        }
        const qsizetype start = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace()) {
            ++i;
        }
        const QString key = text.mid(start, i - start);
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        if (i < n && text[i] == QLatin1Char('=')) {
            ++i;
        }
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        const qsizetype valueStart = i;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('\'')) {
                i += text[i] == QLatin1Char('\\') ? 2 : 1;
            }
            i = std::min(i + 1, n);
        } else {
            while (i < n && !text[i].isSpace()) {
                i += text[i] == QLatin1Char('\\') ? 2 : 1;
            }
            i = std::min(i, n);
        }
        if (key != QLatin1String("password")) {
            kept << key + QLatin1Char('=') + text.mid(valueStart, i - valueStart);
        }
    }
    return kept.join(QLatin1Char(' '));
}

}  // namespace

bool isServer(const QString& address) {
    const QString trimmed = address.trimmed();
    if (isUri(trimmed)) {
        return true;
    }
    // A path may hold '=' ("/srv/class=7a"); no key/value string starts like one.
    const bool path = trimmed.startsWith(QLatin1Char('/')) || trimmed.startsWith(QLatin1Char('.')) ||
                      trimmed.startsWith(QLatin1Char('~'));
    return !path && trimmed.contains(QLatin1Char('='));
}

std::shared_ptr<ClassTransport> openTransport(const QString& address, Role role) {
    if (isServer(address)) {
        return std::make_shared<ServerTransport>(address.trimmed(), role);
    }
    return std::make_shared<FolderTransport>(address);
}

QString displayForm(const QString& address) {
    if (!isServer(address)) {
        return address;
    }
    const QString trimmed = address.trimmed();
    return isUri(trimmed) ? uriWithoutPassword(trimmed) : pairsWithoutPassword(trimmed);
}

}  // namespace class_address
