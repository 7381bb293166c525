// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to the class's PostgreSQL server through libpq, with deadlines: connecting,
// every query and every send end after a bounded wait, so that no caller waits on a server that
// is gone. A connection is used by one thread at a time.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/run_time_error.h"

struct pg_conn;
struct pg_result;

// A failure talking to the server: its SQLSTATE when the server refused a statement, and
// whether the connection is gone (the next call connects again).
class ServerError : public RunTimeError {
public:
    ServerError(const QString& message, QString sqlState, bool connectionLost)
        : RunTimeError(message), sqlState_(std::move(sqlState)), connectionLost_(connectionLost) {}
    const QString& sqlState() const { return sqlState_; }
    bool connectionLost() const { return connectionLost_; }
    // Whether the server read what was sent and will not take it, so that sending the same
    // again cannot help: bad data (SQLSTATE class 22), a broken constraint (23) or a refusal
    // raised by the class's own functions (P0). A lost or refused connection, a busy, stopping
    // or cancelled server, a conflict to retry, or a fault of the set-up (missing rights or
    // functions) are not: the same may go through later.
    bool isRefusal() const {
        return !connectionLost_ &&
               (sqlState_.startsWith(QLatin1String("22")) || sqlState_.startsWith(QLatin1String("23")) ||
                sqlState_.startsWith(QLatin1String("P0")));
    }

private:
    QString sqlState_;
    bool connectionLost_;
};

// A value for a query parameter ($1, $2, ...).
class PgParam {
public:
    PgParam(std::nullptr_t) {}  // NULL
    PgParam(const QString& text) : value_(text.toUtf8()), null_(false) {}
    PgParam(int number) : value_(QByteArray::number(number)), null_(false) {}
    PgParam(bool flag) : value_(flag ? "t" : "f"), null_(false) {}
    PgParam(const char*) = delete;  // would become a bool; pass a QString
    // Sent as binary bytea.
    PgParam(const QByteArray& bytes) : value_(bytes), null_(false), binary_(true) {}
    // An int[] or a text[].
    PgParam(const std::vector<int>& numbers);
    PgParam(const QStringList& texts);

    const QByteArray& value() const { return value_; }
    bool isNull() const { return null_; }
    bool isBinary() const { return binary_; }

private:
    QByteArray value_;
    bool null_ = true;
    bool binary_ = false;
};

class PgResult {
public:
    explicit PgResult(pg_result* result);

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    QByteArray bytes(int row, int column) const;  // a bytea column
    int integer(int row, int column) const;
    bool boolean(int row, int column) const;
    std::vector<int> integers(int row, int column) const;  // an int[] column
    QStringList texts(int row, int column) const;         // a text[] column
    int affectedRows() const;

private:
    std::shared_ptr<pg_result> result_;
};

struct PgNotification {
    QString channel;
    QString payload;
};

class PgConnection {
public:
    static constexpr std::chrono::seconds kDefaultConnectTimeout{5};
    static constexpr std::chrono::seconds kDefaultQueryDeadline{15};

    PgConnection();
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects with a libpq connection string or URI (a service in pg_service.conf, the
    // password in .pgpass, as PostgreSQL's own tools do). A host that is not this computer is
    // refused before any password goes out unless its certificate is verified (sslmode
    // verify-full) or encryption is turned off on purpose (sslmode=disable). The server's
    // administrator sees the connection as applicationName unless the string names another.
    void open(const QString& conninfo, const QString& applicationName = QStringLiteral("zachet"));
    bool isOpen() const { return connection_ != nullptr; }
    // Closes the connection; the next exec() connects again with the same string.
    void close();

    void setQueryDeadline(std::chrono::milliseconds deadline) { queryDeadline_ = deadline; }
    // Runs one statement, connecting first when the connection was lost or closed; throws
    // ServerError. After a lost connection or a missed deadline the connection is closed.
    PgResult exec(const QString& sql, const std::vector<PgParam>& params = {});

    // "host:port" of the server, for messages.
    QString serverName() const { return serverName_; }

    // For LISTEN: the socket to wait on, reading what arrived, and the notifications read.
    int socket() const;
    void consumeInput();
    std::vector<PgNotification> notifications();

private:
    [[noreturn]] void failLost(const QString& reason);
    void waitFor(bool writing, std::chrono::steady_clock::time_point deadline, bool connecting);

    pg_conn* connection_ = nullptr;
    QString conninfo_;
    QString applicationName_;
    QString serverName_;
    std::chrono::milliseconds queryDeadline_ = kDefaultQueryDeadline;
};

namespace pg_connection {

// Whether libpq would reach host (an effective host or hostaddr) on this computer: a socket
// folder, localhost, 127.0.0.0/8 or ::1.
bool isLocalHost(const QString& host);
// The refusal for a connection's effective options, or "" when it may go on.
QString refusalFor(const QString& hosts, const QString& hostaddrs, const QString& sslmode);

}  // namespace pg_connection
