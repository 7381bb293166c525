// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PostgreSQL server of a test's own: a fresh cluster in a temporary folder, a free TCP port,
// the socket in the folder, run as an unprivileged user when the test runs as root. TCP logins
// need a password (scram-sha-256); the superuser comes in through the socket without one.

#include <sys/types.h>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PgServer {
public:
    struct Options {
        // The addresses the server listens on; more than the loopback for tests that reach it
        // from network namespaces (the addresses must exist when the server starts).
        QStringList addresses{QStringLiteral("127.0.0.1")};
        // A certificate for "localhost" signed by a root certificate of the test's own.
        bool ssl = false;
        int maxConnections = 100;
    };

    // Empty when the server's programs are installed; otherwise why a test cannot have one.
    static QString unavailableReason();

    // Creates the cluster and starts it; throws std::runtime_error with the reason on failure.
    PgServer();
    explicit PgServer(const Options& options);
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Stops at once, as a crash would; start() brings it back on the same port and data.
    void stop();
    void start();
    bool running() const { return running_; }

    int port() const { return port_; }
    QString socketFolder() const { return dir_.path(); }
    // The root certificate that signed the server's certificate (with Options::ssl).
    QString rootCertificate() const;
    static QString superuser() { return QStringLiteral("postgres"); }

    // libpq key/value connection strings: the superuser through the socket, and a user with its
    // password over TCP to host (an address the server listens on, or "localhost").
    QString superuserConnInfo(const QString& database = QStringLiteral("postgres")) const;
    QString connInfo(const QString& user, const QString& password,
                     const QString& host = QStringLiteral("127.0.0.1"),
                     const QString& database = QStringLiteral("postgres")) const;

    // Runs statements as the superuser; throws std::runtime_error with the server's message.
    void execute(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
    // The first column of the first row of a query run as the superuser ("" when no row).
    QString scalar(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
    void createDatabase(const QString& name) const;
    void createUser(const QString& name, const QString& password) const;

    // The end of the server's log, for a failure message.
    QString logTail() const;

private:
    void run(const QString& program, const QStringList& arguments) const;
    void writeConfiguration() const;
    void makeCertificates() const;
    bool tryStart();

    Options options_;
    QTemporaryDir dir_;
    QString bin_;
    int port_ = 0;
    bool running_ = false;
};

// The user a server of a test's own runs as: this process's when it is not root, else nobody
// (or a system user made for the tests where there is no nobody).
struct ServerUser {
    bool switchTo = false;
    uid_t uid = 0;
    gid_t gid = 0;
};
ServerUser serverUser();

// A TCP port on the loopback that nothing listens on now.
int freePort();

// A value for a libpq connection string, quoted where it needs to be.
QString conninfoValue(const QString& value);
