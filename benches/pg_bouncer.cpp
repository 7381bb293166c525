// SPDX-License-Identifier: GPL-3.0-or-later
#include "pg_bouncer.h"

#include <grp.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

#include "pg_server.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

}  // namespace

QString pgbouncerProgram() {
    return QStandardPaths::findExecutable(
        QStringLiteral("pgbouncer"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

PgBouncer::PgBouncer(const PgServer& server, const QString& database, int clients,
                     const QStringList& roles) {
    if (!dir_.isValid()) {
        fail("cannot make a folder for PgBouncer");
    }
    QString users;
    for (const QString& role : roles) {
        users += QStringLiteral("\"%1\" \"%2\"\n")
                     .arg(role, server.scalar(QStringLiteral("SELECT rolpassword FROM pg_authid "
                                                             "WHERE rolname = '%1'")
                                                  .arg(role)));
    }
    write(QStringLiteral("users.txt"), users);
    port_ = freePort();
    write(QStringLiteral("pgbouncer.ini"),
          QStringLiteral("[databases]\n"
                         "%1 = host=127.0.0.1 port=%2 dbname=%1\n"
                         "[pgbouncer]\n"
                         "listen_addr = 127.0.0.1\n"
                         "listen_port = %3\n"
                         "listen_backlog = 4096\n"
                         "unix_socket_dir =\n"
                         "auth_type = scram-sha-256\n"
                         "auth_file = %4\n"
                         "pool_mode = transaction\n"
                         "max_client_conn = %5\n"
                         "default_pool_size = %6\n"
                         "log_connections = 0\n"
                         "log_disconnections = 0\n"
                         "logfile = %7\n"
                         "pidfile = %8\n")
              .arg(database, QString::number(server.port()), QString::number(port_),
                   dir_.filePath(QStringLiteral("users.txt")), QString::number(clients + 100),
                   QString::number(poolSize()), dir_.filePath(QStringLiteral("pgbouncer.log")),
                   dir_.filePath(QStringLiteral("pgbouncer.pid"))));
    // PgBouncer, like PostgreSQL, refuses to run as root: as root it runs as the server's user.
    const ServerUser user = serverUser();
    if (user.switchTo) {
        for (const QString& path : {dir_.path(), dir_.filePath(QStringLiteral("users.txt")),
                                    dir_.filePath(QStringLiteral("pgbouncer.ini"))}) {
            if (::chown(QFile::encodeName(path).constData(), user.uid, user.gid) != 0) {
                fail("cannot give PgBouncer's folder to the server's user");
            }
        }
        process_.setChildProcessModifier([user] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 ||
                ::setuid(user.uid) != 0) {
                ::_exit(126);
            }
        });
    }
    // It logs to its file; a pipe nobody reads would stop it once full.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(pgbouncerProgram(), {dir_.filePath(QStringLiteral("pgbouncer.ini"))});
    if (!process_.waitForStarted(30'000)) {
        fail("PgBouncer does not start");
    }
    const QByteArray ping =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=%2").arg(port_).arg(database).toUtf8();
    for (int tries = 0; PQping(ping.constData()) != PQPING_OK; ++tries) {
        if (tries == 300 || process_.state() != QProcess::Running) {
            fail("PgBouncer does not answer: " + log().toStdString());
        }
        ::usleep(100'000);
    }
}

PgBouncer::~PgBouncer() {
    process_.terminate();
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
        process_.waitForFinished(10'000);
    }
}

int PgBouncer::poolSize() {
    return std::max(4, 2 * static_cast<int>(std::thread::hardware_concurrency()));
}

void PgBouncer::write(const QString& name, const QString& text) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        fail("cannot write PgBouncer's " + name.toStdString());
    }
}

QString PgBouncer::log() const {
    QFile file(dir_.filePath(QStringLiteral("pgbouncer.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(2000))
                                          : QString();
}
