// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PgBouncer of a bench's own in front of its PostgreSQL server: transaction pooling on a free
// port of the loopback, clients logging in with SCRAM against the roles' own secrets, which
// PgBouncer then uses to log in to the server. Run as nobody when the bench runs as root, as
// PgBouncer refuses root.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PgServer;

// Where PgBouncer is installed; empty when it is not.
QString pgbouncerProgram();

class PgBouncer {
public:
    // Starts it for database on server, for up to clients clients of the roles; throws
    // std::runtime_error when it does not start or answer.
    PgBouncer(const PgServer& server, const QString& database, int clients,
              const QStringList& roles);
    ~PgBouncer();
    PgBouncer(const PgBouncer&) = delete;
    PgBouncer& operator=(const PgBouncer&) = delete;

    int port() const { return port_; }
    // Server connections per role: two per core, the usual size of a pool.
    static int poolSize();

private:
    void write(const QString& name, const QString& text);
    QString log() const;

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
