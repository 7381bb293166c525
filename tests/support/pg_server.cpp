// SPDX-License-Identifier: GPL-3.0-or-later
#include "pg_server.h"

#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kProgramLimitMs = 180'000;

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// The folder of initdb and pg_ctl, found when the build was configured; empty when the server
// programs were not installed then.
QString serverBinFolder() {
    const QString bin = QStringLiteral(ZACHET_PG_BINDIR);
    if (!bin.isEmpty() && QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()
        && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable()) {
        return bin;
    }
    return {};
}

}  // namespace

// PostgreSQL refuses to run as root: a test run as root gives the cluster to nobody, or to a
// system user of its own where there is no nobody.
ServerUser serverUser() {
    if (::geteuid() != 0) {
        return {};
    }
    const char* ownName = "zachet-pgtest";
    for (const char* name : {"nobody", ownName}) {
        if (const passwd* entry = ::getpwnam(name); entry && entry->pw_uid != 0) {
            return {true, entry->pw_uid, entry->pw_gid};
        }
    }
    QProcess::execute(QStringLiteral("/usr/sbin/useradd"),
                      {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                       QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                       QString::fromLatin1(ownName)});
    if (const passwd* entry = ::getpwnam(ownName)) {
        return {true, entry->pw_uid, entry->pw_gid};
    }
    fail(QStringLiteral("no unprivileged user to run PostgreSQL as"));
}

namespace {

void chownTree(const QString& path, const ServerUser& user) {
    if (!user.switchTo) {
        return;
    }
    if (::chown(QFile::encodeName(path).constData(), user.uid, user.gid) != 0) {
        fail(QStringLiteral("cannot give %1 to the server's user").arg(path));
    }
    if (QFileInfo(path).isDir()) {
        for (const QString& name : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            chownTree(path + QLatin1Char('/') + name, user);
        }
    }
}

}  // namespace

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (port == 0) {
        fail(QStringLiteral("no free TCP port"));
    }
    return port;
}

namespace {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quotedLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

struct ConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};

}  // namespace

QString conninfoValue(const QString& value) {
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.contains(QLatin1Char('\''))
        && !value.contains(QLatin1Char('\\'))) {
        return value;
    }
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString PgServer::unavailableReason() {
    if (serverBinFolder().isEmpty()) {
        return QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed; "
                              "scripts/ensure_packages.sh installs them");
    }
    return {};
}

PgServer::PgServer() : PgServer(Options{}) {}

PgServer::PgServer(const Options& options) : options_(options), bin_(serverBinFolder()) {
    if (bin_.isEmpty()) {
        fail(unavailableReason());
    }
    if (!dir_.isValid()) {
        fail(QStringLiteral("cannot make a temporary folder: ") + dir_.errorString());
    }
    const ServerUser user = serverUser();
    if (options_.ssl) {
        makeCertificates();
    }
    chownTree(dir_.path(), user);
    run(QStringLiteral("initdb"),
        {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-U"), superuser(),
         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
         QStringLiteral("--no-sync"), QStringLiteral("--auth-local=trust"),
         QStringLiteral("--auth-host=scram-sha-256")});
    writeConfiguration();
    port_ = freePort();
    start();
}

PgServer::~PgServer() {
    if (!running_) {
        return;
    }
    try {
        stop();
    } catch (const std::exception&) {
        // The server did not stop: end the postmaster this fixture started, so that it does
        // not outlive the test on a folder about to be removed.
        QFile pidFile(dir_.filePath(QStringLiteral("data/postmaster.pid")));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const pid_t pid = pidFile.readLine().trimmed().toInt();
            if (pid > 0) {
                ::kill(pid, SIGKILL);
            }
        }
    }
}

void PgServer::run(const QString& program, const QStringList& arguments) const {
    const ServerUser user = serverUser();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_.path());
    if (user.switchTo) {
        process.setChildProcessModifier([user] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
                ::_exit(126);
            }
        });
    }
    process.start(bin_ + QLatin1Char('/') + program, arguments);
    const bool finished = process.waitForFinished(kProgramLimitMs);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!finished) {
            process.kill();
            process.waitForFinished(10'000);
        }
        fail(QStringLiteral("%1 failed: %2\n%3").arg(program, QString::fromLocal8Bit(process.readAll()), logTail()));
    }
}

void PgServer::writeConfiguration() const {
    QStringList listen;
    for (const QString& address : options_.addresses) {
        listen << address;
    }
    QString conf = QStringLiteral("\n# The test's own server\n");
    conf += QStringLiteral("listen_addresses = %1\n").arg(quotedLiteral(listen.join(QLatin1Char(','))));
    conf += QStringLiteral("unix_socket_directories = %1\n").arg(quotedLiteral(dir_.path()));
    conf += QStringLiteral("max_connections = %1\n").arg(options_.maxConnections);
    // Nothing is flushed to the disk (the folder goes with the test), but every commit is in
    // the log before it returns, so that a stop "as a crash" loses no committed row.
    conf += QStringLiteral("fsync = off\nfull_page_writes = off\n");
    if (options_.ssl) {
        conf += QStringLiteral("ssl = on\nssl_cert_file = %1\nssl_key_file = %2\n")
                    .arg(quotedLiteral(dir_.filePath(QStringLiteral("server.crt"))),
                         quotedLiteral(dir_.filePath(QStringLiteral("server.key"))));
    }
    QFile config(dir_.filePath(QStringLiteral("data/postgresql.conf")));
    if (!config.open(QIODevice::Append) || config.write(conf.toUtf8()) < 0) {
        fail(QStringLiteral("cannot write postgresql.conf"));
    }
    // The superuser through the socket without a password; everyone else with one.
    QFile hba(dir_.filePath(QStringLiteral("data/pg_hba.conf")));
    const QString rules = QStringLiteral("local all %1 trust\n"
                                         "local all all scram-sha-256\n"
                                         "host all all all scram-sha-256\n")
                              .arg(superuser());
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules.toUtf8()) < 0) {
        fail(QStringLiteral("cannot write pg_hba.conf"));
    }
}

void PgServer::makeCertificates() const {
    const QString openssl = QStringLiteral(ZACHET_OPENSSL);
    if (openssl.isEmpty()) {
        fail(QStringLiteral("openssl is not installed"));
    }
    const auto runOpenssl = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(dir_.path());
        process.start(openssl, arguments);
        if (!process.waitForFinished(kProgramLimitMs) || process.exitCode() != 0) {
            fail(QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAll()));
        }
    };
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
             + QStringList{QStringLiteral("-keyout"), QStringLiteral("root.key"), QStringLiteral("-out"),
                           QStringLiteral("root.crt"), QStringLiteral("-days"), QStringLiteral("30"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=Test root"), QStringLiteral("-addext"),
                           QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                           QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    runOpenssl(QStringList{QStringLiteral("req")} + ecKey
             + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                           QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
    QFile extensions(dir_.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=DNS:localhost\n") < 0) {
        fail(QStringLiteral("cannot write server.ext"));
    }
    extensions.close();
    runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
              QStringLiteral("-CA"), QStringLiteral("root.crt"), QStringLiteral("-CAkey"), QStringLiteral("root.key"),
              QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"),
              QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    ::chmod(QFile::encodeName(dir_.filePath(QStringLiteral("server.key"))).constData(), S_IRUSR | S_IWUSR);
}

bool PgServer::tryStart() {
    try {
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-l"),
             dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
             QStringLiteral("120"), QStringLiteral("-o"), QStringLiteral("-p %1").arg(port_),
             QStringLiteral("start")});
    } catch (const std::runtime_error&) {
        if (logTail().contains(QStringLiteral("could not bind"))) {
            return false;
        }
        throw;
    }
    return true;
}

void PgServer::start() {
    if (running_) {
        return;
    }
    // The port was free when chosen; another process may have taken it since.
    for (int attempt = 0; !tryStart(); ++attempt) {
        if (attempt == 4) {
            fail(QStringLiteral("no port the server could listen on\n") + logTail());
        }
        port_ = freePort();
    }
    running_ = true;
    // pg_ctl has waited for the server to take connections; check through the socket as
    // clients will, with a generous limit for a loaded machine.
    const QByteArray ping = superuserConnInfo().toUtf8();
    for (int tries = 0; PQping(ping.constData()) != PQPING_OK; ++tries) {
        if (tries == 600) {
            fail(QStringLiteral("the server does not answer\n") + logTail());
        }
        ::usleep(200'000);
    }
}

void PgServer::stop() {
    if (!running_) {
        return;
    }
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("-t"),
                                   QStringLiteral("120"), QStringLiteral("stop")});
    running_ = false;
}

QString PgServer::rootCertificate() const {
    return dir_.filePath(QStringLiteral("root.crt"));
}

QString PgServer::superuserConnInfo(const QString& database) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(conninfoValue(dir_.path()), QString::number(port_), conninfoValue(database), superuser());
}

QString PgServer::connInfo(const QString& user, const QString& password, const QString& host,
                           const QString& database) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
        .arg(conninfoValue(host), QString::number(port_), conninfoValue(database), conninfoValue(user),
             conninfoValue(password));
}

void PgServer::execute(const QString& sql, const QString& database) const {
    scalar(sql, database);
}

QString PgServer::scalar(const QString& sql, const QString& database) const {
    std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(superuserConnInfo(database).toUtf8().constData()));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        fail(QStringLiteral("cannot connect as the superuser: ") + QString::fromUtf8(PQerrorMessage(connection.get())));
    }
    std::unique_ptr<PGresult, ResultClearer> result(PQexec(connection.get(), sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail(QStringLiteral("%1\n%2").arg(sql, QString::fromUtf8(PQresultErrorMessage(result.get()))));
    }
    if (status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0) {
        return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
    }
    return {};
}

void PgServer::createDatabase(const QString& name) const {
    execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quotedIdentifier(name)));
}

void PgServer::createUser(const QString& name, const QString& password) const {
    execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(quotedIdentifier(name), quotedLiteral(password)));
}

QString PgServer::logTail() const {
    QFile log(dir_.filePath(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray text = log.readAll();
    return QString::fromUtf8(text.right(4000));
}
