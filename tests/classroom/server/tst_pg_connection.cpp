// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the class's server: which hosts are refused before a password goes out,
// the deadlines on connecting and on queries, a server that goes away and comes back, the
// parameters and results, and notifications.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "classroom/server/pg_connection.h"
#include "pg_server.h"

namespace {

const QString kRefusal = QStringLiteral("отклонено: сертификат сервера не проверяется");

// A TCP port on the loopback whose connections the kernel accepts and nobody ever answers.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 16) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

QString messageOfOpen(const QString& conninfo) {
    PgConnection connection;
    try {
        connection.open(conninfo);
    } catch (const ServerError& e) {
        return e.message();
    }
    return QStringLiteral("<connected>");
}

}  // namespace

class TestPgConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void remoteHostsNeedAVerifiedCertificate_data();
    void remoteHostsNeedAVerifiedCertificate();
    void aServiceIsCheckedAsItResolves();
    void connectingToASilentServerEnds_data();
    void connectingToASilentServerEnds();
    void aQueryPastItsDeadlineIsCancelled();
    void aDeadLinkIsNoticedWithoutWaitingHours_data();
    void aDeadLinkIsNoticedWithoutWaitingHours();
    void aStoppedServerIsLostAndFoundAgain();
    void parametersAndResultsKeepTheirValues();
    void aRefusedStatementKeepsTheConnection();
    void notificationsArriveOnTheListeningConnection();
    void aVerifiedCertificateConnects();

private:
    std::unique_ptr<PgServer> server_;
    QString teacher_;
};

void TestPgConnection::initTestCase() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    server_ = std::make_unique<PgServer>();
    server_->createUser(QStringLiteral("teacher"), QStringLiteral("it's secret"));
    teacher_ = server_->connInfo(QStringLiteral("teacher"), QStringLiteral("it's secret"));
}

// 192.0.2.1 is a documentation address: nothing answers there, so an accepted remote host
// fails to connect for another reason than the refusal.
void TestPgConnection::remoteHostsNeedAVerifiedCertificate_data() {
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<bool>("refused");
    const QString remote = QStringLiteral("host=192.0.2.1 connect_timeout=1 dbname=school user=t ");
    QTest::addRow("remote, sslmode default") << QStringLiteral("host=192.0.2.1 connect_timeout=1") << true;
    QTest::addRow("remote, prefer") << remote + QStringLiteral("sslmode=prefer") << true;
    QTest::addRow("remote, require") << remote + QStringLiteral("sslmode=require") << true;
    QTest::addRow("remote, verify-ca") << remote + QStringLiteral("sslmode=verify-ca") << true;
    QTest::addRow("remote, allow") << remote + QStringLiteral("sslmode=allow") << true;
    QTest::addRow("remote, verify-full") << remote + QStringLiteral("sslmode=verify-full") << false;
    QTest::addRow("remote, disable") << remote + QStringLiteral("sslmode=disable") << false;
    QTest::addRow("remote name") << QStringLiteral("host=db.school.invalid sslmode=require") << true;
    QTest::addRow("URI, verify-ca")
        << QStringLiteral("postgresql://t@192.0.2.1:5433/school?sslmode=verify-ca&connect_timeout=1") << true;
    QTest::addRow("URI, verify-full")
        << QStringLiteral("postgres://t@192.0.2.1/school?sslmode=verify-full&connect_timeout=1") << false;
    QTest::addRow("local name, remote hostaddr")
        << QStringLiteral("host=localhost hostaddr=192.0.2.1 connect_timeout=1 sslmode=require") << true;
    QTest::addRow("a remote host among local ones")
        << QStringLiteral("host=localhost,192.0.2.1 port=1 connect_timeout=1 sslmode=require") << true;
    QTest::addRow("socket folder") << QStringLiteral("host=/nonexistent/socket sslmode=require") << false;
    QTest::addRow("localhost") << QStringLiteral("host=localhost port=1 sslmode=require") << false;
    QTest::addRow("127.0.0.1") << QStringLiteral("host=127.0.0.1 port=1 sslmode=prefer") << false;
    QTest::addRow("127.1.2.3") << QStringLiteral("host=127.1.2.3 port=1 sslmode=verify-ca") << false;
    QTest::addRow("::1") << QStringLiteral("host=::1 port=1 sslmode=require") << false;
    QTest::addRow("URI, [::1]") << QStringLiteral("postgresql://t@[::1]:1/school?sslmode=prefer") << false;
}

void TestPgConnection::remoteHostsNeedAVerifiedCertificate() {
    QFETCH(QString, conninfo);
    QFETCH(bool, refused);
    const QString message = messageOfOpen(conninfo);
    QCOMPARE(message.contains(kRefusal), refused);
    QVERIFY2(message != QLatin1String("<connected>"), qPrintable(message));
    if (refused) {
        QVERIFY2(message.startsWith(QStringLiteral("Подключение к серверу класса ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("sslmode=verify-full")), qPrintable(message));
    }
}

void TestPgConnection::aServiceIsCheckedAsItResolves() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pg_service.conf"));
    QFile services(file);
    QVERIFY(services.open(QIODevice::WriteOnly));
    services.write("[remote]\nhost=192.0.2.1\nsslmode=require\nconnect_timeout=1\n"
                   "[remote-verified]\nhost=192.0.2.1\nsslmode=verify-full\nconnect_timeout=1\n");
    services.close();
    qputenv("PGSERVICEFILE", QFile::encodeName(file));
    const QString remote = messageOfOpen(QStringLiteral("service=remote"));
    const QString verified = messageOfOpen(QStringLiteral("service=remote-verified"));
    qunsetenv("PGSERVICEFILE");
    QVERIFY2(remote.contains(kRefusal) && remote.contains(QStringLiteral("192.0.2.1")), qPrintable(remote));
    QVERIFY2(!verified.contains(kRefusal), qPrintable(verified));
}

// Without a limit of its own, the connection waits the default one.
void TestPgConnection::connectingToASilentServerEnds_data() {
    QTest::addColumn<QString>("timeout");
    QTest::addRow("given") << QStringLiteral("connect_timeout=1");
    QTest::addRow("default") << QString();
    QTest::addRow("zero") << QStringLiteral("connect_timeout=0");
}

void TestPgConnection::connectingToASilentServerEnds() {
    QFETCH(QString, timeout);
    SilentListener silent;
    QVERIFY(silent.port() != 0);
    const QString message =
        messageOfOpen(QStringLiteral("host=127.0.0.1 port=%1 user=t dbname=d %2").arg(silent.port()).arg(timeout));
    QVERIFY2(message.startsWith(QStringLiteral("Сервер класса 127.0.0.1:%1 недоступен: ").arg(silent.port())),
             qPrintable(message));
}

void TestPgConnection::aQueryPastItsDeadlineIsCancelled() {
    PgConnection connection;
    connection.open(teacher_);
    connection.setQueryDeadline(std::chrono::seconds(1));
    try {
        connection.exec(QStringLiteral("SELECT pg_sleep(600)"));
        QFAIL("the query outlived its deadline");
    } catch (const ServerError& e) {
        QCOMPARE(e.message(), QStringLiteral("Сервер класса не ответил за 1 с."));
        QVERIFY(e.connectionLost());
    }
    QVERIFY(!connection.isOpen());
    // The server stops the statement instead of sleeping on.
    QTRY_COMPARE_WITH_TIMEOUT(
        server_->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep%'")),
        QStringLiteral("0"), 60'000);
}

// Keepalives and a send timeout of the program's own unless the string gives them.
void TestPgConnection::aDeadLinkIsNoticedWithoutWaitingHours_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("idleSeconds");
    QTest::addColumn<int>("userTimeoutMs");
    QTest::addRow("the program's") << QString() << 20 << 40'000;
    QTest::addRow("given") << QStringLiteral("keepalives_idle=7 tcp_user_timeout=1234") << 7 << 1234;
}

void TestPgConnection::aDeadLinkIsNoticedWithoutWaitingHours() {
    QFETCH(QString, options);
    QFETCH(int, idleSeconds);
    QFETCH(int, userTimeoutMs);
    PgConnection connection;
    connection.open(teacher_ + QLatin1Char(' ') + options);
    const auto option = [&](int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        return ::getsockopt(connection.socket(), level, name, &value, &length) == 0 ? value : -1;
    };
    QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), idleSeconds);
    QCOMPARE(option(IPPROTO_TCP, TCP_USER_TIMEOUT), userTimeoutMs);
}

void TestPgConnection::aStoppedServerIsLostAndFoundAgain() {
    PgServer server;
    server.createUser(QStringLiteral("teacher"), QStringLiteral("pw"));
    PgConnection connection;
    connection.open(server.connInfo(QStringLiteral("teacher"), QStringLiteral("pw")));
    QCOMPARE(connection.exec(QStringLiteral("SELECT 1")).integer(0, 0), 1);
    server.stop();
    try {
        connection.exec(QStringLiteral("SELECT 2"));
        QFAIL("a stopped server answered");
    } catch (const ServerError& e) {
        QVERIFY(e.connectionLost());
        QVERIFY2(e.message().startsWith(QStringLiteral("Сервер класса 127.0.0.1:%1 недоступен: ").arg(server.port())),
                 qPrintable(e.message()));
    }
    QVERIFY(!connection.isOpen());
    // While it is down, each call fails at once with the same message; once it is back, the
    // next call connects again.
    try {
        connection.exec(QStringLiteral("SELECT 3"));
        QFAIL("a stopped server answered");
    } catch (const ServerError& e) {
        QVERIFY(e.connectionLost());
        QVERIFY2(e.message().contains(QStringLiteral("недоступен")), qPrintable(e.message()));
    }
    server.start();
    QCOMPARE(connection.exec(QStringLiteral("SELECT 4")).integer(0, 0), 4);
}

void TestPgConnection::parametersAndResultsKeepTheirValues() {
    PgConnection connection;
    connection.open(teacher_);
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    const QString text = QStringLiteral("Сколько «будет» 2\\2, 'да' и \"нет\"?");
    const QStringList answers{QStringLiteral("а, б"), QStringLiteral("\"в\""), QStringLiteral("NULL"),
                              QStringLiteral("")};
    const PgResult r = connection.exec(
        QStringLiteral("SELECT $1::text, $2::int, $3::bytea, $4::int[], $5::text[], $6::text IS NULL, $7::bool, "
                       "$8::int[], $6::text, ''::bytea"),
        {text, -17, bytes, std::vector<int>{3, 0, -5}, answers, nullptr, true, std::vector<int>{}});
    QCOMPARE(r.rows(), 1);
    QCOMPARE(r.text(0, 0), text);
    QCOMPARE(r.integer(0, 1), -17);
    QCOMPARE(r.bytes(0, 2), bytes);
    QCOMPARE(r.integers(0, 3), (std::vector<int>{3, 0, -5}));
    QCOMPARE(r.texts(0, 4), answers);
    QVERIFY(r.boolean(0, 5));
    QVERIFY(r.boolean(0, 6));
    QCOMPARE(r.integers(0, 7), std::vector<int>{});
    QVERIFY(r.isNull(0, 8));
    QVERIFY(!r.isNull(0, 9));
    QCOMPARE(r.bytes(0, 9), QByteArray());
}

void TestPgConnection::aRefusedStatementKeepsTheConnection() {
    PgConnection connection;
    connection.open(teacher_);
    try {
        connection.exec(QStringLiteral("SELECT 1 / $1::int"), {0});
        QFAIL("division by zero went through");
    } catch (const ServerError& e) {
        QCOMPARE(e.sqlState(), QStringLiteral("22012"));
        QVERIFY(!e.connectionLost());
        QVERIFY2(e.message().contains(QStringLiteral("division by zero")), qPrintable(e.message()));
    }
    QVERIFY(connection.isOpen());
    QCOMPARE(connection.exec(QStringLiteral("SELECT 5")).integer(0, 0), 5);
}

void TestPgConnection::notificationsArriveOnTheListeningConnection() {
    PgConnection listener;
    listener.open(teacher_);
    listener.exec(QStringLiteral("LISTEN zachet"));
    PgConnection sender;
    sender.open(teacher_);
    sender.exec(QStringLiteral("SELECT pg_notify('other', 'x'), pg_notify('zachet', 'pub-1')"));
    std::vector<PgNotification> arrived;
    const QDeadlineTimer limit(60'000);
    while (arrived.empty() && !limit.hasExpired()) {
        pollfd descriptor{listener.socket(), POLLIN, 0};
        QVERIFY(::poll(&descriptor, 1, 1000) >= 0);
        listener.consumeInput();
        arrived = listener.notifications();
    }
    QCOMPARE(arrived.size(), std::size_t{1});
    QCOMPARE(arrived[0].channel, QStringLiteral("zachet"));
    QCOMPARE(arrived[0].payload, QStringLiteral("pub-1"));
}

void TestPgConnection::aVerifiedCertificateConnects() {
    PgServer::Options options;
    options.ssl = true;
    PgServer server(options);
    server.createUser(QStringLiteral("teacher"), QStringLiteral("pw"));
    const QString localhost = server.connInfo(QStringLiteral("teacher"), QStringLiteral("pw"), QStringLiteral("localhost"));
    PgConnection connection;
    connection.open(localhost + QStringLiteral(" sslmode=verify-full sslrootcert=") +
                    conninfoValue(server.rootCertificate()));
    QCOMPARE(connection.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).text(0, 0),
             QStringLiteral("t"));
    // Under another name the certificate does not match.
    const QString byAddress = server.connInfo(QStringLiteral("teacher"), QStringLiteral("pw"));
    const QString message = messageOfOpen(byAddress + QStringLiteral(" sslmode=verify-full sslrootcert=") +
                                          conninfoValue(server.rootCertificate()));
    QVERIFY2(message.contains(QStringLiteral("недоступен")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestPgConnection)
#include "tst_pg_connection.moc"
