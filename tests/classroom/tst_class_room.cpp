// SPDX-License-Identifier: GPL-3.0-or-later
// A whole class on a real folder: station processes sitting and sending sessions at once while a
// teacher's process collects them and runs sessions of its own, also through kill -9, a class
// folder that goes away and comes back, and a folder whose default ACL gives the rights.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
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
#include "classroom/collecting.h"
#include "classroom/folder_transport.h"
#include "classroom/outbox.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "work_fixture.h"

namespace {

constexpr int kWait = 120000;  // generous: thirty processes share two cores

const QRegularExpression kIdLine(QStringLiteral("^[0-9a-f]{32}$"));

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// A station process with its own folder, and the ids it printed over all its runs.
struct Seat {
    QString folder;
    std::unique_ptr<QProcess> process;
    QByteArray partial;
    QStringList printed;
    int sessions = 0;  // to sit over all runs

    bool running() const { return process && process->state() != QProcess::NotRunning; }
};

// The teacher's working folder with an active test, a class folder, and the processes.
class Room {
public:
    Room() {
        work.writeQuestions(sampleQuestions({1, 2, 3, 4, 12, 34, 134, 1234, 23, 4}));
        question_bank::writeLineCount(work.folder, 10 * 7);
        settings_files::saveTestSettings(work.folder, {"5", "5-5", "4-4", "3-3", "0-2"});
        results_files::emptyStatistics(work.folder);
        results_files::emptyJournal(work.folder);
        work.writeActiveTestNames({"Class test"});
        QDir(place.path()).mkdir(QStringLiteral("class"));
        // The teacher's own outbox goes with the rest when the test ends.
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           place.filePath(QStringLiteral("state")));
    }

    QString classFolder() const { return place.filePath(QStringLiteral("class")); }
    QString stopFile() const { return place.filePath(QStringLiteral("stop")); }

    // Starts (or starts again) the teacher and waits until it has published.
    QString startTeacher(int ownSessions) {
        ++teacherRuns;
        teacherStarted = false;
        teacherPartial.clear();
        teacher = std::make_unique<QProcess>();
        teacher->setProcessEnvironment(environment);
        teacher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        teacher->start(QStringLiteral(TEACHER_DRIVER),
                       {work.folder.path(), classFolder(), QString::number(ownSessions),
                        QString::number(1000 + teacherRuns), stopFile()});
        if (!QTest::qWaitFor([&] { return pump(), teacherStarted || !teacherRunning(); }, kWait)) {
            return QStringLiteral("the teacher did not publish in time");
        }
        return teacherStarted ? QString() : QStringLiteral("the teacher could not publish");
    }

    void startStation(Seat& seat, unsigned seed, int pauseMilliseconds) {
        seat.process = std::make_unique<QProcess>();
        seat.process->setProcessEnvironment(environment);
        seat.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seat.partial.clear();
        seat.process->start(
            QStringLiteral(STATION_DRIVER),
            {classFolder(), seat.folder, QString::number(seat.sessions - int(seat.printed.size())),
             QString::number(seed), QString::number(pauseMilliseconds)});
    }

    void seatStations(int count, int sessions, int pauseMilliseconds) {
        seats.resize(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            Seat& seat = seats[static_cast<std::size_t>(n)];
            seat.folder = place.filePath(QStringLiteral("station-%1").arg(n));
            seat.sessions = sessions;
            startStation(seat, static_cast<unsigned>(n + 1), pauseMilliseconds);
        }
    }

    bool teacherRunning() const { return teacher && teacher->state() != QProcess::NotRunning; }

    // Reads what every process printed so far.
    void pump() {
        for (Seat& seat : seats) {
            if (seat.process) {
                for (const QString& line : lines(*seat.process, seat.partial)) {
                    if (kIdLine.match(line).hasMatch()) {
                        seat.printed.append(line);
                    }
                }
            }
        }
        if (teacher) {
            for (const QString& line : lines(*teacher, teacherPartial)) {
                if (line.startsWith(QStringLiteral("started "))) {
                    teacherStarted = true;
                } else if (line.startsWith(QStringLiteral("own "))) {
                    ownPrinted.append(line.mid(4));
                }
            }
        }
    }

    QSet<QString> printed() const {
        QSet<QString> ids;
        for (const Seat& seat : seats) {
            for (const QString& id : seat.printed) {
                ids.insert(id);
            }
        }
        return ids;
    }
    int printedCount() const {
        int count = 0;
        for (const Seat& seat : seats) {
            count += int(seat.printed.size());
        }
        return count;
    }

    // Waits for every station process to end; empty when each sent everything.
    QString waitForStations() {
        if (!QTest::qWaitFor(
                [&] {
                    pump();
                    return std::none_of(seats.begin(), seats.end(),
                                        [](const Seat& seat) { return seat.running(); });
                },
                kWait)) {
            return QStringLiteral("stations still running");
        }
        pump();
        for (const Seat& seat : seats) {
            if (seat.process->exitStatus() != QProcess::NormalExit ||
                seat.process->exitCode() != 0) {
                return QStringLiteral("station %1 ended with %2")
                    .arg(seat.folder)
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
            seat.process->start(QStringLiteral(STATION_DRIVER),
                                {QStringLiteral("--flush"), classFolder(), seat.folder});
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
        if (!QTest::qWaitFor([&] { return pump(), !teacherRunning(); }, kWait)) {
            return QStringLiteral("the teacher did not end");
        }
        pump();
        if (teacher->exitStatus() != QProcess::NormalExit || teacher->exitCode() != 0) {
            return QStringLiteral("the teacher ended with %1").arg(teacher->exitCode());
        }
        return QString();
    }

    TempWork work;
    QTemporaryDir place;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<Seat> seats;
    std::unique_ptr<QProcess> teacher;
    QByteArray teacherPartial;
    bool teacherStarted = false;
    QStringList ownPrinted;
    int teacherRuns = 0;

private:
    static QStringList lines(QProcess& process, QByteArray& partial) {
        partial += process.readAllStandardOutput();
        QStringList whole;
        qsizetype end = 0;
        while ((end = partial.indexOf('\n')) >= 0) {
            whole.append(QString::fromUtf8(partial.left(end)));
            partial.remove(0, end + 1);
        }
        return whole;
    }
};

// Every session kept at a station is recorded once: in the taken list, the journal, the session
// records and the statistics, readable by the item analysis, and nothing is left in the class.
// takenCount and ownCount: -1 when a kill makes the figure unknown.
QString recordedOnce(const Room& room, int takenCount, int ownCount) {
    const WorkFolder& folder = room.work.folder;
    QFile takenFile(folder.file(collecting::kTakenFile));
    if (!takenFile.open(QIODevice::ReadOnly)) {
        return QStringLiteral("no taken list");
    }
    const QByteArray taken = takenFile.readAll();
    if (taken.size() % 32 != 0) {
        return QStringLiteral("the taken list is %1 bytes long").arg(taken.size());
    }
    QSet<QString> takenIds;
    for (qsizetype at = 0; at < taken.size(); at += 32) {
        const QString id = QString::fromLatin1(taken.mid(at, 32));
        if (takenIds.contains(id)) {
            return QStringLiteral("%1 taken twice").arg(id);
        }
        takenIds.insert(id);
    }
    const std::set<QString> listed = collecting::takenIds(folder);
    if (QSet<QString>(listed.begin(), listed.end()) != takenIds) {
        return QStringLiteral("takenIds() does not read the taken list's ids");
    }
    for (const QString& id : room.printed()) {
        if (!takenIds.contains(id)) {
            return QStringLiteral("session %1 was kept at its station but not taken").arg(id);
        }
    }
    if (takenCount >= 0 && takenIds.size() != takenCount) {
        return QStringLiteral("%1 sessions taken, %2 sat").arg(takenIds.size()).arg(takenCount);
    }

    const std::vector<SessionRecord> sessions = results_files::readSessions(folder);
    const std::vector<JournalRecord> journal = results_files::readJournal(folder);
    const std::vector<StatisticsRecord> statistics = results_files::readStatistics(folder);
    QSet<QString> students;
    int own = 0;
    std::size_t asked = 0;
    for (const SessionRecord& session : sessions) {
        const QString student = QString::fromStdString(session.studentName);
        if (students.contains(student)) {
            return QStringLiteral("%1 recorded twice").arg(student);
        }
        students.insert(student);
        own += student.startsWith(QStringLiteral("Teacher ")) ? 1 : 0;
        asked += session.questions.size();
    }
    for (const QString& student : room.ownPrinted) {
        if (!students.contains(student)) {
            return QStringLiteral("the teacher's own session %1 is missing").arg(student);
        }
    }
    if (ownCount >= 0 && own != ownCount) {
        return QStringLiteral("%1 own sessions recorded, %2 sat").arg(own).arg(ownCount);
    }
    if (sessions.size() != std::size_t(takenIds.size() + own) ||
        journal.size() != sessions.size()) {
        return QStringLiteral("%1 session records and %2 journal lines for %3 taken and %4 own")
            .arg(sessions.size())
            .arg(journal.size())
            .arg(takenIds.size())
            .arg(own);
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
    FolderTransport transport(room.classFolder());
    if (!transport.waitingSessions().empty() || !transport.setAsideSessions().empty()) {
        return QStringLiteral("sessions left in the class folder");
    }
    return QString();
}

}  // namespace

class ClassRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thirtyStationsAtOnce();
    void killedStationsAndTeacher();
    void classFolderAwayAndBack();
    void rightsFromTheFolderNotTheUmask();
};

void ClassRoomTest::thirtyStationsAtOnce() {
    Room room;
    QString problem = room.startTeacher(3);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    room.seatStations(30, 2, 0);
    problem = room.waitForStations();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = room.stopTeacher();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(room.printedCount(), 60);
    QCOMPARE(room.printed().size(), 60);
    QCOMPARE(room.ownPrinted.size(), 3);
    problem = recordedOnce(room, 60, 3);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void ClassRoomTest::killedStationsAndTeacher() {
    const int kills = fromEnvironment("ZACHET_CLASS_KILLS", 20);
    const int seed = fromEnvironment("ZACHET_CLASS_SEED", 20270102);
    std::mt19937 random(static_cast<unsigned>(seed));
    Room room;
    QString problem = room.startTeacher(2);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    room.seatStations(30, 4, 20);

    int stationSeed = 100;
    int teacherKills = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QTest::qWait(std::uniform_int_distribution<int>(20, 300)(random));
        room.pump();
        // The class keeps sitting while the kills go on: a station that ended gets two more.
        for (Seat& seat : room.seats) {
            if (!seat.running()) {
                seat.sessions = int(seat.printed.size()) + 2;
                room.startStation(seat, static_cast<unsigned>(++stationSeed), 20);
            }
        }
        const bool teacher = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        Seat& seat = room.seats[std::uniform_int_distribution<std::size_t>(
            0, room.seats.size() - 1)(random)];
        QProcess& victim = teacher ? *room.teacher : *seat.process;
        if (!victim.waitForStarted(kWait)) {
            continue;  // it ended already
        }
        ::kill(static_cast<pid_t>(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(kWait));
        room.pump();
        if (teacher) {
            ++teacherKills;
            problem = room.startTeacher(1);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        } else if (seat.printed.size() < seat.sessions) {
            room.startStation(seat, static_cast<unsigned>(++stationSeed), 20);
        }
    }
    // A killed station's last run may end with sessions in its outbox: the flush sends them.
    QVERIFY(QTest::qWaitFor(
        [&] {
            room.pump();
            return std::none_of(room.seats.begin(), room.seats.end(),
                                [](const Seat& seat) { return seat.running(); });
        },
        kWait));
    problem = room.flushStations();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = room.stopTeacher();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(room.printedCount() > 0);
    QCOMPARE(room.printed().size(), room.printedCount());
    problem = recordedOnce(room, -1, -1);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qInfo(
        "%d kills, %d of them the teacher's, seed %d: %d sessions kept at the stations, %d "
        "taken, %d own sessions recorded",
        kills, teacherKills, seed, room.printedCount(),
        int(collecting::takenIds(room.work.folder).size()), int(room.ownPrinted.size()));
}

void ClassRoomTest::classFolderAwayAndBack() {
    Room room;
    QString problem = room.startTeacher(1);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    room.seatStations(10, 3, 100);
    QVERIFY(QTest::qWaitFor([&] { return room.pump(), room.printedCount() >= 3; }, kWait));

    const QString away = room.classFolder() + QStringLiteral("-away");
    QVERIFY(QDir().rename(room.classFolder(), away));
    const int before = room.printedCount();
    QVERIFY(QTest::qWaitFor(
        [&] { return room.pump(), room.printedCount() >= std::min(30, before + 8); }, kWait));
    QVERIFY2(!QFileInfo::exists(room.classFolder()),
             "the class folder was made again while it was away");
    std::size_t waiting = 0;
    for (const Seat& seat : room.seats) {
        waiting += Outbox(QDir(seat.folder).filePath(QStringLiteral("outbox"))).ids().size();
    }
    QVERIFY(waiting > 0);
    QVERIFY(QDir().rename(away, room.classFolder()));

    problem = room.waitForStations();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = room.stopTeacher();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Every one of the 30 sessions sat was kept at its station, and taken once, each under its
    // own student.
    QCOMPARE(room.printed().size(), 30);
    problem = recordedOnce(room, 30, 1);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void ClassRoomTest::rightsFromTheFolderNotTheUmask() {
    const QString setfacl = QStringLiteral(ZACHET_SETFACL);
    Room room;
    const QString group = QString::number(::getgid());
    QProcess acl;
    acl.start(setfacl,
              {QStringLiteral("-m"), QStringLiteral("g:%1:rwx,d:g:%1:rwx,d:m::rwx").arg(group),
               room.classFolder()});
    QVERIFY(acl.waitForFinished(kWait));
    const QByteArray aclError = acl.readAllStandardError();
    if (acl.exitCode() != 0 && aclError.contains("not supported")) {
        QSKIP("the temporary folder's file system has no ACLs");
    }
    QVERIFY2(acl.exitCode() == 0, aclError.constData());

    const mode_t old = ::umask(077);
    QString problem = room.startTeacher(1);
    room.seatStations(5, 1, 0);
    ::umask(old);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = room.waitForStations();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = room.stopTeacher();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = recordedOnce(room, 5, 1);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // With a default ACL the umask does not apply: the group's bits show the ACL's mask.
    int files = 0;
    QDirIterator entries(room.classFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        const mode_t wanted = S_ISDIR(status.st_mode) ? (S_IRGRP | S_IXGRP) : (S_IRGRP | S_IWGRP);
        QVERIFY2((status.st_mode & wanted) == wanted, qPrintable(path));
        files += S_ISDIR(status.st_mode) ? 0 : 1;
    }
    QVERIFY(files > 0);
}

QTEST_GUILESS_MAIN(ClassRoomTest)
#include "tst_class_room.moc"
