// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/pg_connection.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Keepalives and a send timeout, so that a server that vanished without closing the
// connection is noticed within a minute even while the program only listens.
constexpr int kKeepaliveIdleSeconds = 20;
constexpr int kKeepaliveIntervalSeconds = 5;
constexpr int kKeepaliveCount = 4;
constexpr unsigned kTcpUserTimeoutMs = 40'000;

QString option(PQconninfoOption* options, const char* keyword) {
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0) {
            return o->val ? QString::fromUtf8(o->val) : QString();
        }
    }
    return {};
}

QString libpqMessage(const pg_conn* connection) {
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

QByteArray arrayElement(const QByteArray& text) {
    QByteArray quoted = text;
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

// The elements of a one-dimensional array literal as the server writes it: {a,"b c",NULL}.
std::vector<QByteArray> arrayElements(const QByteArray& literal, std::vector<bool>* nulls) {
    std::vector<QByteArray> elements;
    if (literal.size() < 2 || literal.front() != '{' || literal.back() != '}') {
        return elements;
    }
    const QByteArray body = literal.mid(1, literal.size() - 2);
    if (body.isEmpty()) {
        return elements;
    }
    QByteArray current;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (quoted) {
            if (c == '\\' && i + 1 < body.size()) {
                current += body[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            wasQuoted = true;
        } else if (c == ',') {
            nulls->push_back(!wasQuoted && current == "NULL");
            elements.push_back(current);
            current.clear();
            wasQuoted = false;
        } else {
            current += c;
        }
    }
    nulls->push_back(!wasQuoted && current == "NULL");
    elements.push_back(current);
    return elements;
}

bool isTcp(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0
           && (address.ss_family == AF_INET || address.ss_family == AF_INET6);
}

void setSocketOption(int fd, int level, int name, int value) {
    // Best effort: a socket that takes no such option keeps the system's default.
    (void)::setsockopt(fd, level, name, &value, sizeof value);
}

}  // namespace

PgParam::PgParam(const std::vector<int>& numbers) : null_(false) {
    QByteArrayList items;
    for (int n : numbers) {
        items << QByteArray::number(n);
    }
    value_ = '{' + items.join(',') + '}';
}

PgParam::PgParam(const QStringList& texts) : null_(false) {
    QByteArrayList items;
    for (const QString& t : texts) {
        items << arrayElement(t.toUtf8());
    }
    value_ = '{' + items.join(',') + '}';
}

PgResult::PgResult(pg_result* result) : result_(result, PQclear) {}

int PgResult::rows() const {
    return PQntuples(result_.get());
}

int PgResult::columns() const {
    return PQnfields(result_.get());
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0;
}

QString PgResult::text(int row, int column) const {
    return QString::fromUtf8(PQgetvalue(result_.get(), row, column),
                             PQgetlength(result_.get(), row, column));
}

QByteArray PgResult::bytes(int row, int column) const {
    // Text results give bytea in hex: \x0a1b...
    const QByteArray hex(PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column));
    return hex.startsWith("\\x") ? QByteArray::fromHex(hex.mid(2)) : QByteArray();
}

int PgResult::integer(int row, int column) const {
    return QByteArray(PQgetvalue(result_.get(), row, column)).toInt();
}

bool PgResult::boolean(int row, int column) const {
    return PQgetvalue(result_.get(), row, column)[0] == 't';
}

std::vector<int> PgResult::integers(int row, int column) const {
    std::vector<bool> nulls;
    std::vector<int> numbers;
    for (const QByteArray& element : arrayElements(PQgetvalue(result_.get(), row, column), &nulls)) {
        numbers.push_back(element.toInt());
    }
    return numbers;
}

QStringList PgResult::texts(int row, int column) const {
    std::vector<bool> nulls;
    QStringList texts;
    for (const QByteArray& element : arrayElements(PQgetvalue(result_.get(), row, column), &nulls)) {
        texts << QString::fromUtf8(element);
    }
    return texts;
}

int PgResult::affectedRows() const {
    return QByteArray(PQcmdTuples(result_.get())).toInt();
}

namespace pg_connection {

bool isLocalHost(const QString& host) {
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'))
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) {
            return true;
        }
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

QString refusalFor(const QString& hosts, const QString& hostaddrs, const QString& sslmode) {
    if (sslmode == QLatin1String("verify-full") || sslmode == QLatin1String("disable")) {
        return {};
    }
    // Several hosts are tried in turn; hostaddr, where given, is where libpq goes.
    const QStringList names = hosts.split(QLatin1Char(','));
    const QStringList addresses = hostaddrs.split(QLatin1Char(','));
    for (qsizetype i = 0; i < std::max(names.size(), addresses.size()); ++i) {
        const QString name = i < names.size() ? names[i].trimmed() : QString();
        const QString address = i < addresses.size() ? addresses[i].trimmed() : QString();
        const QString reached = address.isEmpty() ? name : address;
        if (!isLocalHost(reached)) {
            return QStringLiteral("Подключение к серверу класса %1 отклонено: сертификат сервера не "
                                  "проверяется. Укажите sslmode=verify-full и корневой сертификат "
                                  "(sslrootcert) или, в закрытой сети, sslmode=disable.")
                .arg(name.isEmpty() ? address : name);
        }
    }
    return {};
}

}  // namespace pg_connection

PgConnection::PgConnection() = default;

PgConnection::~PgConnection() {
    close();
}

void PgConnection::close() {
    if (connection_) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
}

void PgConnection::open(const QString& conninfo, const QString& applicationName) {
    close();
    conninfo_ = conninfo;
    applicationName_ = applicationName;
    const QByteArray text = conninfo.toUtf8();
    const QByteArray name = applicationName.toUtf8();
    // The program's texts travel as UTF-8 whatever the server's default; the string given
    // comes last, so that what it says wins over these.
    const char* keywords[] = {"client_encoding", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"UTF8", name.constData(), text.constData(), nullptr};
    pg_conn* started = PQconnectStartParams(keywords, values, 1);
    if (!started) {
        throw ServerError(QStringLiteral("Сервер класса недоступен: не хватает памяти."), {}, true);
    }
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> pending(started, PQfinish);

    // What libpq will really use, the service file and the environment included; nothing has
    // been sent yet, so a refusal here sends no password.
    PQconninfoOption* effective = PQconninfo(started);
    const QString hosts = option(effective, "host");
    const QString hostaddrs = option(effective, "hostaddr");
    const QString sslmode = option(effective, "sslmode");
    const QString timeout = option(effective, "connect_timeout");
    const QString port = option(effective, "port");
    const bool keepaliveGiven = !option(effective, "keepalives_idle").isEmpty();
    const bool userTimeoutGiven = !option(effective, "tcp_user_timeout").isEmpty();
    PQconninfoFree(effective);

    serverName_ = QStringLiteral("%1:%2").arg(hosts.isEmpty() ? hostaddrs : hosts,
                                              port.isEmpty() ? QStringLiteral("5432") : port);
    if (const QString refusal = pg_connection::refusalFor(hosts, hostaddrs, sslmode); !refusal.isEmpty()) {
        throw ServerError(refusal, {}, false);
    }
    if (PQstatus(started) == CONNECTION_BAD) {
        throw ServerError(QStringLiteral("Сервер класса %1 недоступен: %2").arg(serverName_, libpqMessage(started)),
                          {}, true);
    }

    // libpq leaves the limit to the caller on a connection it does not block on; 0 or less
    // means no limit to libpq, which a program that must never hang does not take.
    const int seconds = timeout.toInt();
    const auto limit = seconds > 0 ? std::chrono::milliseconds(std::chrono::seconds(seconds))
                                   : std::chrono::milliseconds(kDefaultConnectTimeout);
    const Clock::time_point deadline = Clock::now() + limit;
    connection_ = pending.release();
    // The server's notices (a shutdown's warning) are no one's to read on standard error.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    int tunedSocket = -1;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) {
            failLost(libpqMessage(connection_));
        }
        const int fd = PQsocket(connection_);
        if (fd >= 0 && fd != tunedSocket && isTcp(fd)) {
            setSocketOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
            if (!keepaliveGiven) {
                setSocketOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepaliveIdleSeconds);
                setSocketOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepaliveIntervalSeconds);
                setSocketOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepaliveCount);
            }
            if (!userTimeoutGiven) {
                setSocketOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kTcpUserTimeoutMs));
            }
            tunedSocket = fd;
        }
        waitFor(state == PGRES_POLLING_WRITING, deadline, true);
        state = PQconnectPoll(connection_);
    }
    PQsetnonblocking(connection_, 1);
}

void PgConnection::failLost(const QString& reason) {
    close();
    throw ServerError(QStringLiteral("Сервер класса %1 недоступен: %2").arg(serverName_, reason), {}, true);
}

void PgConnection::waitFor(bool writing, Clock::time_point deadline, bool connecting) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        // While sending, what the server sends meanwhile is read too, so that neither side
        // waits on a full buffer.
        pollfd descriptor{PQsocket(connection_), static_cast<short>(writing ? POLLOUT | POLLIN : POLLIN), 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready > 0) {
            if (writing && !connecting && (descriptor.revents & POLLIN) != 0 && PQconsumeInput(connection_) == 0) {
                failLost(libpqMessage(connection_));
            }
            return;
        }
        if (ready < 0 && errno != EINTR) {
            failLost(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    if (connecting) {
        failLost(QStringLiteral("нет ответа при подключении."));
    }
    // The statement may still run on the server: ask it to stop, without waiting for that
    // (a cancel request has no time limit of its own), and give the connection up.
    if (PGcancel* cancel = PQgetCancel(connection_)) {
        std::thread([cancel] {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }).detach();
    }
    close();
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(queryDeadline_).count();
    throw ServerError(QStringLiteral("Сервер класса не ответил за %1 с.").arg(seconds), {}, true);
}

PgResult PgConnection::exec(const QString& sql, const std::vector<PgParam>& params) {
    if (!connection_) {
        if (conninfo_.isEmpty()) {
            // Never opened: libpq would otherwise go to whatever server its defaults name.
            throw ServerError(QStringLiteral("Сервер класса не указан."), {}, true);
        }
        open(conninfo_, applicationName_);
    }
    const Clock::time_point deadline = Clock::now() + queryDeadline_;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<unsigned> types;
    for (const PgParam& p : params) {
        values.push_back(p.isNull() ? nullptr : p.value().constData());
        lengths.push_back(static_cast<int>(p.value().size()));
        formats.push_back(p.isBinary() ? 1 : 0);
        types.push_back(p.isBinary() ? 17u /* bytea */ : 0u);
    }
    if (PQsendQueryParams(connection_, sql.toUtf8().constData(), static_cast<int>(params.size()), types.data(),
                          values.data(), lengths.data(), formats.data(), 0)
        == 0) {
        failLost(libpqMessage(connection_));
    }
    for (;;) {
        const int flushed = PQflush(connection_);
        if (flushed < 0) {
            failLost(libpqMessage(connection_));
        }
        if (flushed == 0) {
            break;
        }
        waitFor(true, deadline, false);
    }
    pg_result* last = nullptr;
    for (;;) {
        while (PQisBusy(connection_)) {
            waitFor(false, deadline, false);
            if (PQconsumeInput(connection_) == 0) {
                if (last) {
                    PQclear(last);
                }
                failLost(libpqMessage(connection_));
            }
        }
        pg_result* next = PQgetResult(connection_);
        if (!next) {
            break;
        }
        if (last) {
            PQclear(last);
        }
        last = next;
    }
    if (!last) {
        failLost(libpqMessage(connection_));
    }
    PgResult result(last);
    const ExecStatusType status = PQresultStatus(last);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return result;
    }
    const char* state = PQresultErrorField(last, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(last, PG_DIAG_MESSAGE_PRIMARY);
    if (PQstatus(connection_) == CONNECTION_BAD) {
        failLost(primary ? QString::fromUtf8(primary) : libpqMessage(connection_));
    }
    throw ServerError(QStringLiteral("Сервер класса %1 отказал: %2")
                          .arg(serverName_, primary ? QString::fromUtf8(primary) : libpqMessage(connection_)),
                      state ? QString::fromLatin1(state) : QString(), false);
}

int PgConnection::socket() const {
    return connection_ ? PQsocket(connection_) : -1;
}

void PgConnection::consumeInput() {
    if (!connection_ || PQconsumeInput(connection_) == 0) {
        failLost(connection_ ? libpqMessage(connection_) : QStringLiteral("нет соединения."));
    }
}

std::vector<PgNotification> PgConnection::notifications() {
    std::vector<PgNotification> arrived;
    if (!connection_) {
        return arrived;
    }
    while (PGnotify* note = PQnotifies(connection_)) {
        arrived.push_back({QString::fromUtf8(note->relname), QString::fromUtf8(note->extra)});
        PQfreemem(note);
    }
    return arrived;
}
