// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/role_password.h"

#include <libpq-fe.h>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <memory>

#include "core/run_time_error.h"

namespace role_password {

QString generate() {
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString password;
    for (int i = 0; i < kLength; ++i) {
        password += kAlphabet[QRandomGenerator::system()->bounded(kAlphabet.size())];
    }
    return password;
}

QString scramHash(const QString& role, const QString& password) {
    // libpq hashes a password only on a connection object. One that stops at its own options
    // serves: the algorithm is named, so nothing is asked of a server, and nothing connects.
    std::unique_ptr<PGconn, void (*)(PGconn*)> offline(PQconnectStart("zachet_offline=1"),
                                                       PQfinish);
    if (!offline) {
        throw RunTimeError(QStringLiteral("Не хватает памяти для пароля роли %1.").arg(role));
    }
    char* hash = PQencryptPasswordConn(offline.get(), password.toUtf8().constData(),
                                       role.toUtf8().constData(), "scram-sha-256");
    if (!hash) {
        throw RunTimeError(QStringLiteral("Пароль роли %1 не зашифрован: %2")
                               .arg(role, QString::fromUtf8(PQerrorMessage(offline.get()))));
    }
    const QString text = QString::fromLatin1(hash);
    PQfreemem(hash);
    // Only what a SCRAM hash holds, so that it goes into a statement as a plain literal.
    static const QRegularExpression kScram(QStringLiteral(
        "^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    if (!kScram.match(text).hasMatch()) {
        throw RunTimeError(
            QStringLiteral("Пароль роли %1 не зашифрован: неожиданный вид хеша.").arg(role));
    }
    return text;
}

}  // namespace role_password
