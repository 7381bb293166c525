// SPDX-License-Identifier: GPL-3.0-or-later
// A class of thirty station processes on a real PostgreSQL server reached over a network of the
// test's own: the server, the teacher and every station each in a network namespace on one
// bridge, so that a link can be cut, slowed or left without its answers; the server stopped
// and started in the middle; a station killed during a send; the teacher killed while taking.
// After each, every finished session is once in the teacher's journal, statistics and session
// records. Where namespaces cannot be made, the class runs over the loopback with the faults
// that need no network of its own and says so.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <random>

#include "analysis/item_analysis.h"
#include "bank/question_bank.h"
#include "class_database.h"
#include "classroom/collecting.h"
#include "classroom/outbox.h"
#include "pg_server.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "work_fixture.h"

namespace {

constexpr int kWait = 180000;  // generous: thirty processes and a server share a few cores
constexpr int kStations = 30;

const QRegularExpression kIdLine(QStringLiteral("^[0-9a-f]{32}$"));

// The room's network: namespaces made by netns_room.sh, named for this test's pid.
class Network {
public:
    Network(const QString& part, int stations)
        : prefix_(QStringLiteral("zt%1-%2").arg(QCoreApplication::applicationPid()).arg(part)) {
        QString output;
        if (!script({QStringLiteral("sweep")}, output) ||
            !script({QStringLiteral("up"), prefix_, QString::number(stations)}, output)) {
            reason_ = output.trimmed();
            script({QStringLiteral("down"), prefix_}, output);
            return;
        }
        made_ = true;
    }
    ~Network() {
        if (made_) {
            QString output;
            script({QStringLiteral("down"), prefix_}, output);
        }
    }
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool made() const { return made_; }
    const QString& reason() const { return reason_; }
    QString serverAddress() const {
        return made_ ? QStringLiteral("10.77.0.1") : QStringLiteral("127.0.0.1");
    }
    // Station 0 is the teacher.
    static QString nameOf(int station) {
        return station == 0 ? QStringLiteral("t") : QStringLiteral("s%1").arg(station);
    }

    void start(QProcess& process, int station, const QString& program,
               const QStringList& arguments) const {
        if (!made_) {
            process.start(program, arguments);
            return;
        }
        process.start(
            QStringLiteral(NETNS_ROOM_SCRIPT),
            QStringList{QStringLiteral("run"), prefix_, nameOf(station), program} + arguments);
    }

    // Empty when done, else what went wrong.
    QString cut(int station, int port, bool repliesOnly = false) const {
        QStringList arguments{QStringLiteral("cut"), prefix_, nameOf(station),
                              QString::number(port)};
        if (repliesOnly) {
            arguments.append(QStringLiteral("replies"));
        }
        return run(arguments);
    }
    QString mend(int station) const {
        return run({QStringLiteral("mend"), prefix_, nameOf(station)});
    }
    QString slow(int station, int delay, int jitter, const QString& sockets) const {
        return run({QStringLiteral("slow"), prefix_, nameOf(station), QString::number(delay),
                    QString::number(jitter), sockets});
    }
    QString retime(int station, int delay, const QString& sockets) const {
        return run({QStringLiteral("retime"), prefix_, nameOf(station), QString::number(delay),
                    QStringLiteral("0"), sockets});
    }

    // While one lives, what this thread starts listens in the server's namespace.
    class ServerSide {
    public:
        explicit ServerSide(const Network& network) {
            if (!network.made_) {
                return;
            }
            home_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
            const QByteArray path =
                QFile::encodeName(QStringLiteral("/run/netns/%1-srv").arg(network.prefix_));
            const int server = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            entered_ = home_ >= 0 && server >= 0 && ::setns(server, CLONE_NEWNET) == 0;
            if (server >= 0) {
                ::close(server);
            }
            if (!entered_) {
                throw std::runtime_error("cannot enter the server's network namespace");
            }
        }
        ~ServerSide() {
            if (entered_ && ::setns(home_, CLONE_NEWNET) != 0) {
                ::abort();  // the rest of the run would be in the wrong network
            }
            if (home_ >= 0) {
                ::close(home_);
            }
        }
        ServerSide(const ServerSide&) = delete;
        ServerSide& operator=(const ServerSide&) = delete;

    private:
        int home_ = -1;
        bool entered_ = false;
    };

private:
    QString run(const QStringList& arguments) const {
        QString output;
        return script(arguments, output) ? QString() : output.trimmed();
    }
    static bool script(const QStringList& arguments, QString& output) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(NETNS_ROOM_SCRIPT), arguments);
        const bool finished = process.waitForFinished(kWait);
        output = QString::fromLocal8Bit(process.readAll());
        if (!finished) {
            process.kill();
            process.waitForFinished(kWait);
            output += QStringLiteral("netns_room.sh did not end");
        }
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString prefix_;
    bool made_ = false;
    QString reason_;
};

// A station process with its own folder, and the ids it printed over all its runs.
struct Seat {
    int number = 0;  // its namespace, from 1
    QString folder;
    std::unique_ptr<QProcess> process;
    QByteArray partial;
    QStringList printed;
    QSet<QString> unsent;  // sessions whose send failed at least once
    int unreachable = 0;   // looks at the class that failed
    int sessions = 0;      // to sit over all runs

    bool running() const { return process && process->state() != QProcess::NotRunning; }
    // The sessions its outbox holds, not yet sent.
    QSet<QString> kept() const {
        const std::vector<QString> ids =
            Outbox(QDir(folder).filePath(QStringLiteral("outbox"))).ids();
        return QSet<QString>(ids.begin(), ids.end());
    }
};

QStringList lines(QProcess& process, QByteArray& partial) {
    partial += process.readAllStandardOutput();
    QStringList whole;
    qsizetype end = 0;
    while ((end = partial.indexOf('\n')) >= 0) {
        whole.append(QString::fromUtf8(partial.left(end)));
        partial.remove(0, end + 1);
    }
    return whole;
}

// The teacher's working folder with an active test, the server with the class set up, the
// network and the processes.
class Room {
public:
    Room(const QString& part, int stations) : network(part, stations) {
        work.writeQuestions(sampleQuestions({1, 2, 3, 4, 12, 34, 134, 1234, 23, 4}));
        question_bank::writeLineCount(work.folder, 10 * 7);
        settings_files::saveTestSettings(work.folder, {"5", "5-5", "4-4", "3-3", "0-2"});
        results_files::emptyStatistics(work.folder);
        results_files::emptyJournal(work.folder);
        work.writeActiveTestNames({"Class test"});
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           place.filePath(QStringLiteral("state")));
        // Nothing of the machine's own libpq set-up reaches the processes.
        environment.insert(QStringLiteral("PGSERVICEFILE"), place.filePath(QStringLiteral("none")));
        environment.insert(QStringLiteral("PGPASSFILE"), place.filePath(QStringLiteral("none")));
        environment.insert(QStringLiteral("PGSYSCONFDIR"), place.path());
    }

    // Starts the server in the server's namespace and sets the class up on it; empty when done.
    QString openServer() {
        try {
            const Network::ServerSide side(network);
            PgServer::Options options;
            if (network.made()) {
                options.addresses.append(network.serverAddress());
            }
            server = std::make_unique<PgServer>(options);
            // Set up as the administrator does, with the passwords the set-up made.
            const ClassDatabase school(*server, QStringLiteral("school"), {QStringLiteral("anna")});
            teacherClass = server->connInfo(school.roles().teacher(QStringLiteral("anna")),
                                            school.teacherPasswords.at(QStringLiteral("anna")),
                                            network.serverAddress(), school.name()) +
                           QStringLiteral(" sslmode=disable");
            stationClass = server->connInfo(school.roles().student, school.studentPassword,
                                            network.serverAddress(), school.name()) +
                           QStringLiteral(" sslmode=disable");
        } catch (const std::exception& error) {
            return QString::fromLocal8Bit(error.what());
        }
        return QString();
    }
    // Starts the stopped server again, listening where it did.
    void restartServer() {
        const Network::ServerSide side(network);
        server->start();
    }

    QString stopFile() const { return place.filePath(QStringLiteral("stop")); }

    // Starts (or starts again) the teacher and waits until it has published.
    QString startTeacher() {
        ++teacherRuns;
        teacherStarted = false;
        teacherPartial.clear();
        teacher = std::make_unique<QProcess>();
        teacher->setProcessEnvironment(environment);
        teacher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        network.start(*teacher, 0, QStringLiteral(TEACHER_DRIVER),
                      {work.folder.path(), teacherClass, QStringLiteral("0"),
                       QString::number(1000 + teacherRuns), stopFile()});
        if (!QTest::qWaitFor([&] { return pump(), teacherStarted || !teacherRunning(); }, kWait)) {
            return QStringLiteral("the teacher did not publish in time");
        }
        return teacherStarted ? QString() : QStringLiteral("the teacher could not publish");
    }
    bool teacherRunning() const { return teacher && teacher->state() != QProcess::NotRunning; }

    void startStation(Seat& seat, unsigned seed, int pauseMilliseconds) {
        seat.process = std::make_unique<QProcess>();
        seat.process->setProcessEnvironment(environment);
        seat.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seat.partial.clear();
        network.start(
            *seat.process, seat.number, QStringLiteral(STATION_DRIVER),
            {stationClass, seat.folder, QString::number(seat.sessions - int(seat.printed.size())),
             QString::number(seed), QString::number(pauseMilliseconds)});
    }

    void seatStations(int sessions, int pauseMilliseconds, int count = kStations) {
        seats.resize(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            Seat& seat = seats[static_cast<std::size_t>(n)];
            seat.number = n + 1;
            seat.folder = place.filePath(QStringLiteral("station-%1").arg(n + 1));
            seat.sessions = sessions;
            startStation(seat, static_cast<unsigned>(n + 1), pauseMilliseconds);
        }
    }

    // Reads what every process printed so far.
    void pump() {
        for (Seat& seat : seats) {
            if (seat.process) {
                for (const QString& line : lines(*seat.process, seat.partial)) {
                    const QStringList words = line.split(QLatin1Char(' '));
                    if (kIdLine.match(line).hasMatch()) {
                        seat.printed.append(line);
                    } else if (words.size() >= 3 && words[0] == QStringLiteral("student")) {
                        studentOf.insert(words[1], words.mid(2).join(QLatin1Char(' ')));
                    } else if (line == QStringLiteral("unreachable")) {
                        ++seat.unreachable;
                    } else if (words.size() == 2 && words[0] == QStringLiteral("unsent")) {
                        seat.unsent.insert(words[1]);
                    } else if (words.size() == 3 && words[0] == QStringLiteral("verdict")) {
                        gradesOf[words[1]].insert(words[2]);
                    }
                }
            }
        }
        if (teacher) {
            for (const QString& line : lines(*teacher, teacherPartial)) {
                teacherStarted = teacherStarted || line.startsWith(QStringLiteral("started "));
            }
        }
    }

    bool waitFor(const std::function<bool()>& done) {
        return QTest::qWaitFor([&] { return pump(), done(); }, kWait);
    }

    int printedCount() const {
        int count = 0;
        for (const Seat& seat : seats) {
            count += int(seat.printed.size());
        }
        return count;
    }
    QSet<QString> printed() const {
        QSet<QString> ids;
        for (const Seat& seat : seats) {
            ids.unite(QSet<QString>(seat.printed.begin(), seat.printed.end()));
        }
        return ids;
    }

    // Waits for every station process to end; empty when each sent everything.
    QString waitForStations() {
        if (!waitFor([&] {
                return std::none_of(seats.begin(), seats.end(),
                                    [](const Seat& seat) { return seat.running(); });
            })) {
            return QStringLiteral("stations still running");
        }
        for (const Seat& seat : seats) {
            if (seat.process->exitStatus() != QProcess::NormalExit ||
                seat.process->exitCode() != 0) {
                return QStringLiteral("station %1 ended with %2")
                    .arg(seat.number)
                    .arg(seat.process->exitCode());
            }
        }
        return QString();
    }

    // Sends what every station's outbox still holds.
    QString flushStations() {
        for (Seat& seat : seats) {
            seat.process = std::make_unique<QProcess>();
            seat.process->setProcessEnvironment(environment);
            seat.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            network.start(*seat.process, seat.number, QStringLiteral(STATION_DRIVER),
                          {QStringLiteral("--flush"), stationClass, seat.folder});
        }
        return waitForStations();
    }

    // Tells the teacher to take what is left and end.
    QString stopTeacher() {
        QFile stop(stopFile());
        if (!stop.open(QIODevice::WriteOnly)) {
            return QStringLiteral("cannot write the stop file");
        }
        stop.close();
        if (!waitFor([&] { return !teacherRunning(); })) {
            return QStringLiteral("the teacher did not end");
        }
        if (teacher->exitStatus() != QProcess::NormalExit || teacher->exitCode() != 0) {
            return QStringLiteral("the teacher ended with %1").arg(teacher->exitCode());
        }
        return QString();
    }

    // How many of ids the server holds.
    int storedOf(const QStringList& ids) const {
        QStringList quoted;
        for (const QString& id : ids) {
            quoted.append(QLatin1Char('\'') + id + QLatin1Char('\''));
        }
        return server
            ->scalar(QStringLiteral("SELECT count(*) FROM zachet.sessions WHERE id IN (%1)")
                         .arg(quoted.join(QLatin1Char(','))),
                     QStringLiteral("school"))
            .toInt();
    }

    TempWork work;
    QTemporaryDir place;
    Network network;
    std::unique_ptr<PgServer> server;
    QString teacherClass;
    QString stationClass;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<Seat> seats;
    QHash<QString, QString> studentOf;       // session id -> student
    QHash<QString, QSet<QString>> gradesOf;  // session id -> the grades its station was told
    std::unique_ptr<QProcess> teacher;
    QByteArray teacherPartial;
    bool teacherStarted = false;
    int teacherRuns = 0;
};

// Every session kept at a station is recorded once: in the taken list, the journal, the session
// records and the statistics, readable by the item analysis, and nothing is left on the server.
// sat: how many sessions the stations finished.
QString recordedOnce(const Room& room, int sat) {
    const WorkFolder& folder = room.work.folder;
    QFile takenFile(folder.file(collecting::kTakenFile));
    if (!takenFile.open(QIODevice::ReadOnly)) {
        return QStringLiteral("no taken list");
    }
    const QByteArray taken = takenFile.readAll();
    QSet<QString> takenIds;
    for (qsizetype at = 0; at + 32 <= taken.size(); at += 32) {
        const QString id = QString::fromLatin1(taken.mid(at, 32));
        if (takenIds.contains(id)) {
            return QStringLiteral("%1 taken twice").arg(id);
        }
        takenIds.insert(id);
    }
    if (taken.size() % 32 != 0) {
        return QStringLiteral("the taken list is %1 bytes long").arg(taken.size());
    }
    for (const QString& id : room.printed()) {
        if (!takenIds.contains(id)) {
            return QStringLiteral("session %1 was kept at its station but not taken").arg(id);
        }
    }
    if (room.printedCount() != sat || takenIds.size() != sat) {
        return QStringLiteral("%1 sessions sat, %2 kept at the stations, %3 taken")
            .arg(sat)
            .arg(room.printedCount())
            .arg(takenIds.size());
    }

    const std::vector<SessionRecord> sessions = results_files::readSessions(folder);
    const std::vector<JournalRecord> journal = results_files::readJournal(folder);
    const std::vector<StatisticsRecord> statistics = results_files::readStatistics(folder);
    QSet<QString> students;
    std::size_t asked = 0;
    for (const SessionRecord& session : sessions) {
        const QString student = QString::fromStdString(session.studentName);
        if (students.contains(student)) {
            return QStringLiteral("%1 recorded twice").arg(student);
        }
        students.insert(student);
        asked += session.questions.size();
    }
    QHash<QString, QString> journalGrades;
    for (const JournalRecord& line : journal) {
        journalGrades.insert(QString::fromStdString(line.studentName),
                             QString::fromStdString(line.grade));
    }
    const QList<QString> journalNames = journalGrades.keys();
    const QSet<QString> journalStudents(journalNames.begin(), journalNames.end());
    if (sessions.size() != std::size_t(sat) || journal.size() != sessions.size() ||
        journalStudents != students) {
        return QStringLiteral("%1 session records and %2 journal lines for %3 sessions")
            .arg(sessions.size())
            .arg(journal.size())
            .arg(sat);
    }
    // The grade the server gave each station is the one in the teacher's journal.
    for (const QString& id : room.printed()) {
        const QSet<QString> told = room.gradesOf.value(id);
        const QString grade = journalGrades.value(room.studentOf.value(id));
        if (told.size() != 1 || *told.begin() != grade) {
            return QStringLiteral("the station of %1 was told %2, the journal says %3")
                .arg(room.studentOf.value(id),
                     QStringList(told.begin(), told.end()).join(QLatin1Char(',')), grade);
        }
    }
    if (statistics.size() != asked) {
        return QStringLiteral("%1 statistics records for %2 questions asked")
            .arg(statistics.size())
            .arg(asked);
    }
    const item_analysis::Analysis analysis = item_analysis::analyse(folder);
    if (analysis.damaged != 0 || analysis.sessions != qint64(sessions.size())) {
        return QStringLiteral("the analysis read %1 sessions, %2 damaged")
            .arg(analysis.sessions)
            .arg(analysis.damaged);
    }
    const QString left = room.server->scalar(QStringLiteral("SELECT count(*) FROM zachet.sessions"),
                                             QStringLiteral("school"));
    if (left != QStringLiteral("0")) {
        return QStringLiteral("%1 sessions left on the server").arg(left);
    }
    return QString();
}

// Why the room cannot run here (the test skips), or empty; says so when the class runs over
// the loopback instead of a network of its own.
QString cannotRun(const Room& room, bool needsNetwork) {
    if (room.network.made()) {
        return QString();
    }
    if (needsNetwork) {
        return QStringLiteral("this fault needs network namespaces, which cannot be made here: ") +
               room.network.reason();
    }
    qWarning("no network namespaces (%s): the class runs over the loopback",
             qPrintable(room.network.reason()));
    return QString();
}

}  // namespace

class ServerClassRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void partitionWhileSessionsEnd();
    void delayAndJitter();
    void serverStoppedAndStarted();
    void stationKilledDuringSend();
    void teacherKilledWhileTaking();
    void verdictWhenTheReportFails();
};

void ServerClassRoomTest::init() {
    const QString reason = PgServer::unavailableReason();
    if (!reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
}

#define OPEN_ROOM(room, needsNetwork)                       \
    do {                                                    \
        const QString skip = cannotRun(room, needsNetwork); \
        if (!skip.isEmpty()) {                              \
            QSKIP(qPrintable(skip));                        \
        }                                                   \
        const QString failure = (room).openServer();        \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));   \
    } while (false)

#define SUCCEEDS(call)                                    \
    do {                                                  \
        const QString problem = (call);                   \
        QVERIFY2(problem.isEmpty(), qPrintable(problem)); \
    } while (false)

// Sessions that end while some links are cut wait in their stations' outboxes, and arrive once
// when the links are back.
void ServerClassRoomTest::partitionWhileSessionsEnd() {
    Room room(QStringLiteral("cut"), kStations);
    OPEN_ROOM(room, true);
    SUCCEEDS(room.startTeacher());
    room.seatStations(4, 60);
    const std::vector<std::size_t> cut{0, 7, 14, 21, 28};
    // Each is cut once it has the publication: its first session ended.
    QVERIFY(room.waitFor([&] {
        return std::all_of(cut.begin(), cut.end(),
                           [&](std::size_t n) { return !room.seats[n].printed.isEmpty(); });
    }));
    std::vector<qsizetype> atCut;
    std::vector<int> failedBefore;
    for (const std::size_t n : cut) {
        SUCCEEDS(room.network.cut(room.seats[n].number, room.server->port()));
        room.pump();
        atCut.push_back(room.seats[n].printed.size());
        failedBefore.push_back(room.seats[n].unreachable);
    }
    // Their sessions end, and they find the class unreachable once the deadline has passed.
    QVERIFY(room.waitFor([&] {
        for (std::size_t k = 0; k < cut.size(); ++k) {
            const Seat& seat = room.seats[cut[k]];
            if (seat.printed.size() < 4 || seat.unreachable == failedBefore[k]) {
                return false;
            }
        }
        return true;
    }));
    for (std::size_t k = 0; k < cut.size(); ++k) {
        const Seat& seat = room.seats[cut[k]];
        const QSet<QString> kept = seat.kept();
        QVERIFY(QSet<QString>(seat.unsent).subtract(kept).isEmpty());
        // The session under way at the cut may have gone just before it; those after cannot.
        const QStringList after = seat.printed.mid(atCut[k] + 1);
        QVERIFY2(!after.isEmpty(), "the station ended its sessions before it was cut");
        QVERIFY(QSet<QString>(after.begin(), after.end()).subtract(kept).isEmpty());
        QCOMPARE(room.storedOf(after), 0);
        QVERIFY(seat.running());
    }
    for (const std::size_t n : cut) {
        SUCCEEDS(room.network.mend(room.seats[n].number));
    }
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, kStations * 4));
}

// Every link, the teacher's too, through wirefilter with a delay that varies packet by packet.
void ServerClassRoomTest::delayAndJitter() {
    Room room(QStringLiteral("slow"), kStations);
    OPEN_ROOM(room, true);
    const QString sockets = room.place.filePath(QStringLiteral("vde"));
    for (int station = 0; station <= kStations; ++station) {
        SUCCEEDS(room.network.slow(station, 40, 30, sockets));
    }
    SUCCEEDS(room.startTeacher());
    room.seatStations(2, 0);
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, kStations * 2));
}

// The server goes away while sessions end and comes back: they wait, then arrive once.
void ServerClassRoomTest::serverStoppedAndStarted() {
    Room room(QStringLiteral("stop"), kStations);
    OPEN_ROOM(room, false);
    SUCCEEDS(room.startTeacher());
    room.seatStations(3, 60);
    QVERIFY(room.waitFor([&] { return room.printedCount() >= 15; }));
    room.server->stop();
    room.pump();
    const QSet<QString> before = room.printed();
    QVERIFY(room.waitFor([&] { return room.printedCount() >= int(before.size()) + 20; }));
    QSet<QString> waiting;
    for (const Seat& seat : room.seats) {
        waiting.unite(seat.kept());
    }
    QVERIFY(room.printed().subtract(before).intersects(waiting));
    room.restartServer();
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, kStations * 3));
}

// A station killed while its send is on the wire: on a slowed link the server has stored the
// session and its answer is still coming back. Started again, the station sends it once more
// and the server keeps it once.
void ServerClassRoomTest::stationKilledDuringSend() {
    Room room(QStringLiteral("kill"), kStations);
    OPEN_ROOM(room, false);
    const std::vector<std::size_t> victims{2, 11, 19, 26};
    const QString sockets = room.place.filePath(QStringLiteral("vde"));
    const int delay = 2500;  // each way: the time left to see the session stored and kill
    if (room.network.made()) {
        for (const std::size_t n : victims) {
            SUCCEEDS(room.network.slow(int(n) + 1, 0, 0, sockets));
        }
    } else {
        qWarning(
            "over the loopback a send cannot be held on the wire: the stations are killed "
            "as soon as a session ends");
    }
    SUCCEEDS(room.startTeacher());
    room.seatStations(3, 60);
    QVERIFY(room.waitFor([&] {
        return std::all_of(victims.begin(), victims.end(),
                           [&](std::size_t n) { return !room.seats[n].printed.isEmpty(); });
    }));
    std::vector<qsizetype> before;
    for (const std::size_t n : victims) {
        if (room.network.made()) {
            SUCCEEDS(room.network.retime(room.seats[n].number, delay, sockets));
        }
        before.push_back(room.seats[n].printed.size());
    }
    // Each victim dies as soon as the session it ended next is on the server (over the
    // loopback: as soon as it ended); whether the answer had come back shows in its outbox.
    int heldOnTheWire = 0;
    std::vector<bool> killed(victims.size(), false);
    QVERIFY(room.waitFor([&] {
        for (std::size_t k = 0; k < victims.size(); ++k) {
            Seat& seat = room.seats[victims[k]];
            if (killed[k] || seat.printed.size() <= before[k]) {
                continue;
            }
            const QString id = seat.printed[before[k]];
            if (room.network.made() && room.storedOf({id}) == 0 &&
                collecting::takenIds(room.work.folder).count(id) == 0) {
                continue;
            }
            ::kill(static_cast<pid_t>(seat.process->processId()), SIGKILL);
            seat.process->waitForFinished(kWait);
            killed[k] = true;
            heldOnTheWire += seat.kept().contains(id) ? 1 : 0;
        }
        return std::all_of(killed.begin(), killed.end(), [](bool done) { return done; });
    }));
    if (room.network.made()) {
        // The answers were seconds away when the stations died. Under load the test may look
        // at a victim only after its answer came back (that station is then killed idle), so
        // only some of them must have died with their send on the wire; every session is
        // checked below to be recorded once either way.
        QVERIFY2(heldOnTheWire > 0, "no station was killed with its send on the wire");
        for (const std::size_t n : victims) {
            SUCCEEDS(room.network.retime(room.seats[n].number, 0, sockets));
        }
    }
    for (const std::size_t n : victims) {
        room.startStation(room.seats[n], unsigned(100 + n), 60);
    }
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, kStations * 3));
    qInfo("%d of %zu stations killed with a stored session's answer still on the way",
          heldOnTheWire, victims.size());
}

// The teacher is killed each time it has taken some of the sessions, and started again.
void ServerClassRoomTest::teacherKilledWhileTaking() {
    Room room(QStringLiteral("teacher"), kStations);
    OPEN_ROOM(room, false);
    SUCCEEDS(room.startTeacher());
    room.seatStations(4, 20);
    const auto takenCount = [&] {
        return QFileInfo(room.work.folder.file(collecting::kTakenFile)).size() / 32;
    };
    int kills = 0;
    for (int round = 0; round < 6; ++round) {
        const qint64 taken = takenCount();
        QVERIFY(room.waitFor([&] {
            return takenCount() > taken ||
                   std::none_of(room.seats.begin(), room.seats.end(),
                                [](const Seat& seat) { return seat.running(); });
        }));
        if (takenCount() == taken) {
            break;  // the stations ended and everything sent was taken
        }
        ::kill(static_cast<pid_t>(room.teacher->processId()), SIGKILL);
        QVERIFY(room.teacher->waitForFinished(kWait));
        ++kills;
        SUCCEEDS(room.startTeacher());
    }
    QVERIFY(kills > 0);
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, kStations * 4));
    qInfo("the teacher was killed %d times while taking", kills);
}

// The server refuses the stations' progress reports once they have the publication: a session
// stored just before a refused report still has its verdict told to its station.
void ServerClassRoomTest::verdictWhenTheReportFails() {
    Room room(QStringLiteral("report"), 3);
    OPEN_ROOM(room, false);
    SUCCEEDS(room.startTeacher());
    room.seatStations(3, 60, 3);
    QVERIFY(room.waitFor([&] {
        return std::all_of(room.seats.begin(), room.seats.end(),
                           [](const Seat& seat) { return !seat.printed.isEmpty(); });
    }));
    room.server->execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION zachet.report_progress(text, "
                                        "bytea) FROM school_student"),
                         QStringLiteral("school"));
    SUCCEEDS(room.waitForStations());
    SUCCEEDS(room.stopTeacher());
    SUCCEEDS(recordedOnce(room, 9));
}

QTEST_GUILESS_MAIN(ServerClassRoomTest)
#include "tst_server_class_room.moc"
