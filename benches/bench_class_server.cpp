// SPDX-License-Identifier: GPL-3.0-or-later
// A class on a PostgreSQL server: every station of a class sends its finished session at the
// same moment while the teacher takes the sessions, against pgbench inserting rows of the same
// size over the same kind of connections to the same server in the same run.
//
//   bench_class_server DEFAULTS [--smoke] [--runs N]
//
// DEFAULTS is the folder of the program's default data files. The bench starts a server of
// its own (and PgBouncer in transaction pooling in front of it for the largest class), sets
// the class up with the program's set-up, and publishes a test through the teacher's server
// transport. A station's transport reads the publication without its keys, and every
// station's session is sat on it with the session code (a fixed random seed; not timed).
// Then, for each class size, all the stations are let go at once: each sends through its own
// transport and connection and waits for the server's grade, while the teacher's transport
// takes the sessions as collecting does. Every run of the program is followed by a run of its
// floor, and each figure is the median of the runs. Prints a table of each figure beside its
// floor. Without the server's programs or pgbench it prints why and exits 0; without
// PgBouncer it leaves out, saying so, the classes that go through it.

#include <pthread.h>
#include <sys/resource.h>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <latch>
#include <memory>
#include <random>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bank/question_bank.h"
#include "bench_common.h"
#include "bench_data.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/publication.h"
#include "classroom/server/class_setup.h"
#include "classroom/server/pg_connection.h"
#include "classroom/server/server_transport.h"
#include "core/work_folder.h"
#include "pg_bouncer.h"
#include "pg_server.h"
#include "settings/settings_files.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "topics/topic_library.h"

namespace {

constexpr int kQuestions = 40;
constexpr int kPerStudent = 20;
const QString kDatabase = QStringLiteral("school");
const QString kTeacher = QStringLiteral("bench");
const QString kStudentPassword = QStringLiteral("bench-student-password");
const QString kTeacherPassword = QStringLiteral("bench-teacher-password");
const QString kFloorRole = QStringLiteral("bench_floor");
const QString kFloorPassword = QStringLiteral("bench-floor-password");
// No run may take longer; a stuck server fails the bench instead of hanging it.
constexpr double kRunLimitSeconds = 300;

QString sub(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromLatin1(name));
}

QString roleName(const char* suffix) {
    return kDatabase + QString::fromLatin1(suffix);
}

// The same answers on every run of the bench.
class FixedSeedRandom : public RandomSource {
public:
    int uniform(int low, int high) override {
        return high <= low ? low : std::uniform_int_distribution<int>(low, high)(engine_);
    }

private:
    std::mt19937 engine_{20270103};
};

// A failure of the bench: thrown, so that the server and PgBouncer stop on the way out.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

QString newestServerProgram(const char* name) {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& version : versions) {
        const QString path =
            QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, QString::fromLatin1(name));
        if (QFileInfo(path).isExecutable()) {
            return path;
        }
    }
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A thread with a small stack: the largest class runs thousands of stations at once.
class StationThread {
public:
    explicit StationThread(std::function<void()> body) : body_(std::move(body)) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, std::size_t{512} << 10);
        const int failed = pthread_create(&thread_, &attributes, &StationThread::run, this);
        pthread_attr_destroy(&attributes);
        if (failed != 0) {
            // Fatal at once: the stations already started wait for the others.
            bench::fail("cannot start a station's thread");
        }
    }
    ~StationThread() { pthread_join(thread_, nullptr); }
    StationThread(const StationThread&) = delete;
    StationThread& operator=(const StationThread&) = delete;

private:
    static void* run(void* self) {
        static_cast<StationThread*>(self)->body_();
        return nullptr;
    }

    std::function<void()> body_;
    pthread_t thread_{};
};

// ---- the class

struct Scenario {
    int stations = 0;
    bool throughBouncer = false;
    bool connectPerSend = false;
};

QString describe(const Scenario& scenario) {
    return QStringLiteral("%1 stations, %2, %3")
        .arg(scenario.stations)
        .arg(scenario.throughBouncer ? QStringLiteral("through PgBouncer")
                                     : QStringLiteral("direct"))
        .arg(scenario.connectPerSend ? QStringLiteral("connecting per send")
                                     : QStringLiteral("connection kept"));
}

struct Figures {
    double storedPerSecond = 0;
    double takenPerSecond = 0;  // the floor has no taking: 0
    double waitMedian = 0;
    double waitP95 = 0;
};

class ServerClass {
public:
    ServerClass(const QString& defaults, int maxStations, bool withBouncer)
        : server_(serverOptions(maxStations)) {
        if (!root_.isValid()) {
            fail("cannot make a temporary folder");
        }
        server_.createDatabase(kDatabase);
        setUp();
        prepareTeacher(defaults);
        prepareFloor();
        if (withBouncer) {
            bouncer_ = std::make_unique<PgBouncer>(server_, kDatabase, maxStations,
                                                   QStringList{roleName("_student"), kFloorRole});
        }
        const bench::Stopwatch sitting;
        sitSessions(maxStations);
        std::fprintf(stderr, "Class on a server: %d sessions sat in %.1f s\n", maxStations,
                     sitting.seconds());
        warmUp();
    }

    Figures program(const Scenario& scenario) {
        const QString address = stationAddress(scenario.throughBouncer);
        resetTeacherFolder();
        const int count = scenario.stations;
        struct Station {
            std::unique_ptr<ClassTransport> transport;
            QString id;
            QByteArray bytes;
            double wait = 0;
            double end = 0;
            std::string error;
        };
        std::vector<Station> stations(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            ClassSession session = sessions_[static_cast<std::size_t>(n)];
            session.id = class_names::newId();
            stations[std::size_t(n)].id = session.id;
            stations[std::size_t(n)].bytes = class_session::encode(session);
        }
        std::atomic<int> failed = 0;
        std::latch ready(count);
        std::latch go(1);
        // Connections are made a few at a time, as stations come up one by one in a room.
        std::counting_semaphore<64> connecting(64);
        std::chrono::steady_clock::time_point released;
        std::vector<std::unique_ptr<StationThread>> threads;
        threads.reserve(std::size_t(count));
        for (Station& station : stations) {
            threads.push_back(std::make_unique<StationThread>([&, address] {
                try {
                    if (!scenario.connectPerSend) {
                        connecting.acquire();
                        const std::unique_ptr<std::counting_semaphore<64>,
                                              void (*)(std::counting_semaphore<64>*)>
                            permit(&connecting, [](auto* held) { held->release(); });
                        station.transport = std::make_unique<ServerTransport>(
                            address, class_address::Role::Station);
                        station.transport->current();
                    }
                } catch (const std::exception& error) {
                    station.error = error.what();
                }
                ready.count_down();
                go.wait();
                if (!station.error.empty()) {
                    ++failed;
                    return;
                }
                const bench::Stopwatch clock;
                try {
                    if (scenario.connectPerSend) {
                        station.transport = std::make_unique<ServerTransport>(
                            address, class_address::Role::Station);
                    }
                    const std::optional<SessionVerdict> verdict =
                        station.transport->send(station.id, station.bytes);
                    if (!verdict || verdict->grade.empty() ||
                        verdict->keys.size() != std::size_t(kPerStudent)) {
                        station.error = "the server returned no grade";
                    }
                } catch (const std::exception& error) {
                    station.error = error.what();
                }
                if (!station.error.empty()) {
                    ++failed;
                }
                station.wait = clock.seconds();
                station.end =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - released)
                        .count();
                station.transport.reset();
            }));
        }
        ready.wait();
        released = std::chrono::steady_clock::now();
        go.count_down();
        const double taken = takeAll(count, released, failed);
        threads.clear();  // joins
        Figures figures;
        std::vector<double> waits;
        double lastStored = 0;
        for (const Station& station : stations) {
            if (!station.error.empty()) {
                fail("a station could not send: " + station.error);
            }
            waits.push_back(station.wait);
            lastStored = std::max(lastStored, station.end);
        }
        figures.storedPerSecond = count / lastStored;
        figures.takenPerSecond = count / taken;
        figures.waitMedian = median(waits);
        figures.waitP95 = percentile(waits, 0.95);
        return figures;
    }

    // pgbench's clients, one per station, each inserting one session's rows in one statement.
    Figures floor(const Scenario& scenario) {
        ++floorRuns_;
        server_.execute(QStringLiteral("TRUNCATE floor.sessions, floor.session_answers"),
                        kDatabase);
        const QString logs =
            QDir(root_.path()).filePath(QStringLiteral("floor-%1").arg(floorRuns_));
        QDir().mkpath(logs);
        QProcess pgbench;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), kFloorPassword);
        pgbench.setProcessEnvironment(environment);
        pgbench.setProcessChannelMode(QProcess::MergedChannels);
        const int threads = std::min(
            scenario.stations, std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
        QStringList arguments{
            QStringLiteral("-n"),
            QStringLiteral("-f"),
            floorScript_,
            QStringLiteral("-c"),
            QString::number(scenario.stations),
            QStringLiteral("-j"),
            QString::number(threads),
            QStringLiteral("-t"),
            QStringLiteral("1"),
            QStringLiteral("-D"),
            QStringLiteral("run=%1").arg(floorRuns_),
            QStringLiteral("-l"),
            QStringLiteral("--log-prefix=%1/log").arg(logs),
            QStringLiteral("-h"),
            QStringLiteral("127.0.0.1"),
            QStringLiteral("-p"),
            QString::number(scenario.throughBouncer ? bouncer_->port() : server_.port()),
            QStringLiteral("-U"),
            kFloorRole};
        if (scenario.connectPerSend) {
            arguments << QStringLiteral("-C");
        }
        arguments << kDatabase;
        const double launched =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        pgbench.start(newestServerProgram("pgbench"), arguments);
        if (!pgbench.waitForFinished(int(kRunLimitSeconds * 1000)) ||
            pgbench.exitStatus() != QProcess::NormalExit || pgbench.exitCode() != 0) {
            pgbench.kill();
            fail("pgbench failed: " + QString::fromLocal8Bit(pgbench.readAll()).toStdString());
        }
        // pgbench's own rate; under -C it counts the connections in.
        const QString report = QString::fromLocal8Bit(pgbench.readAll());
        const QRegularExpressionMatch rate =
            QRegularExpression(QStringLiteral("tps = ([0-9.]+)")).match(report);
        if (!rate.hasMatch()) {
            fail("pgbench reported no rate:\n" + report.toStdString());
        }
        // Each log line: client, transaction, latency in µs, script, end in s and µs. A
        // latency starts once the client is connected; under -C every client connects when the
        // run starts, as the stations do when they are let go, so its wait is from the start.
        std::vector<double> latencies;
        for (const QString& name : QDir(logs).entryList(QDir::Files)) {
            QFile file(QDir(logs).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                fail("cannot read pgbench's log");
            }
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() >= 6) {
                    const double end = fields[4].toDouble() + fields[5].toDouble() / 1e6;
                    latencies.push_back(scenario.connectPerSend ? end - launched
                                                                : fields[2].toDouble() / 1e6);
                }
            }
        }
        const int stored =
            server_.scalar(QStringLiteral("SELECT count(*) FROM floor.sessions"), kDatabase)
                .toInt();
        if (latencies.size() != std::size_t(scenario.stations) || stored != scenario.stations) {
            fail("pgbench did not store every session");
        }
        Figures figures;
        figures.storedPerSecond = rate.captured(1).toDouble();
        figures.waitMedian = median(latencies);
        figures.waitP95 = percentile(latencies, 0.95);
        return figures;
    }

    // The stored bytes of one session with its answers: the program's (the template the floor
    // copies) and the floor's last run's, on average.
    std::pair<long long, long long> sessionBytes() const {
        const long long floorSessions =
            server_.scalar(QStringLiteral("SELECT count(*) FROM floor.sessions"), kDatabase)
                .toLongLong();
        return {templateBytes_, storedBytes(QStringLiteral("floor.sessions"),
                                            QStringLiteral("floor.session_answers")) /
                                    std::max<long long>(1, floorSessions)};
    }

private:
    static PgServer::Options serverOptions(int maxStations) {
        PgServer::Options options;
        // The direct classes' stations (the largest class goes through PgBouncer's pool), the
        // teacher's connections, the pool and room to spare.
        options.maxConnections = std::min(maxStations, 300) + 2 * PgBouncer::poolSize() + 60;
        return options;
    }

    long long storedBytes(const QString& sessions, const QString& answers) const {
        return server_
            .scalar(QStringLiteral("SELECT (SELECT coalesce(sum(pg_column_size(s.*)), 0) FROM %1 s)"
                                   " + (SELECT coalesce(sum(pg_column_size(a.*)), 0) FROM %2 a)")
                        .arg(sessions, answers),
                    kDatabase)
            .toLongLong();
    }

    QString adminConnInfo() const { return server_.superuserConnInfo(kDatabase); }

    QString stationAddress(bool throughBouncer) const {
        return server_
            .connInfo(roleName("_student"), kStudentPassword, QStringLiteral("127.0.0.1"),
                      kDatabase)
            .replace(
                QStringLiteral("port=%1").arg(server_.port()),
                QStringLiteral("port=%1").arg(throughBouncer ? bouncer_->port() : server_.port()));
    }

    QString teacherAddress() const {
        return server_.connInfo(roleName("_teacher_") + kTeacher, kTeacherPassword,
                                QStringLiteral("127.0.0.1"), kDatabase);
    }

    // The program's own set-up; the bench then gives the roles passwords it knows.
    void setUp() {
        for (const QString& teacher : {QString(), kTeacher}) {
            PgConnection admin;
            admin.open(adminConnInfo());
            class_setup::Request request;
            request.database = adminConnInfo();
            request.addTeacher = teacher;
            request.retentionDays = 0;
            class_setup::run(admin, request);
        }
        server_.execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'; ALTER ROLE %3 PASSWORD '%4'")
                            .arg(roleName("_student"), kStudentPassword,
                                 roleName("_teacher_") + kTeacher, kTeacherPassword),
                        kDatabase);
    }

    // A teacher's working folder with a test, published to the class.
    void prepareTeacher(const QString& defaults) {
        const QString work = sub(root_.path(), "work");
        QDir().mkpath(work);
        for (const QString& name : QDir(defaults).entryList(QDir::Files)) {
            if (name != QStringLiteral("stamp")) {
                QFile::copy(QDir(defaults).filePath(name), QDir(work).filePath(name));
            }
        }
        const WorkFolder folder(work);
        question_bank::writeBankAndLineCount(folder, bench::questionRecords(0, kQuestions),
                                             7 * kQuestions);
        topic_library::enterNewTopic(folder, "Class test");
        settings_files::saveTestSettings(
            folder, {std::to_string(kPerStudent), "18-20", "14-17", "10-13", "0-9"});
        const Publication published = publication::gather(folder, class_names::newId());
        collecting::keepPublication(folder, published);
        teacher_ =
            std::make_unique<ServerTransport>(teacherAddress(), class_address::Role::Teacher);
        // As the class window does: the claim names the publication that follows it.
        teacher_->claim({collecting::teacherId(folder), QStringLiteral("bench"),
                         QStringLiteral("bench"), published.id, QDateTime::currentDateTimeUtc()});
        teacher_->publish(published.id, publication::encode(published));
        publicationId_ = published.id;
    }

    // Each station's session, sat on the publication as a station reads it from the server.
    void sitSessions(int count) {
        ServerTransport station(stationAddress(false), class_address::Role::Station);
        const std::optional<CurrentPublication> current = station.current();
        if (!current || current->id != publicationId_ || !current->open) {
            fail("the station does not see the open publication");
        }
        const WorkFolder seat(sub(root_.path(), "seat"));
        QDir().mkpath(seat.path());
        publication::layInto(publication::decode(station.readPublication(current->id)), seat);
        FixedSeedRandom random;
        const SystemCalendar calendar;
        for (int n = 0; n < count; ++n) {
            ClassSession session;
            session.formatVersion = class_names::kFormatVersion;
            session.publicationId = publicationId_;
            session.stationId = class_names::newId();
            session.computer = QStringLiteral("pc-%1").arg(n + 1);
            session.finished = sit(seat, random, calendar, n + 1);
            sessions_.push_back(session);
        }
    }

    static FinishedSession sit(const WorkFolder& seat, RandomSource& random,
                               const Calendar& calendar, int number) {
        const session::StartCheck check = session::checkStart(seat);
        if (check.refusal != session::StartRefusal::None) {
            fail("the published test does not start");
        }
        SessionState state;
        state.studentName = "Student " + std::to_string(number);
        state.sessionDate = "03.01.2027";
        session::begin(state, check.plan, random);
        for (;;) {
            session::prepareCurrentQuestion(state);
            if (!session::currentQuestion(state)) {
                break;
            }
            if (session::isMultiAnswer(state)) {
                session::setTicked(state, random.uniform(1, 4), true);
                session::answer(state, 0);
            } else {
                session::answer(state, random.uniform(1, 4));
            }
        }
        FinishedSession finished;
        session::FinishSteps steps;
        steps.stopCountdown = [] {};
        steps.closeAnswers = [] {};
        steps.showGrade = [](const std::string&) {};
        steps.record = [&finished](const FinishedSession& done) { finished = done; };
        session::finish(state, seat, calendar, steps);
        return finished;
    }

    // The floor's tables: the sessions' own columns, indexes and keys, owned by a role that
    // logs in as the stations do; its rows are copies of one session the program stored.
    void prepareFloor() {
        server_.execute(
            QStringLiteral(
                "CREATE ROLE %1 LOGIN PASSWORD '%2';"
                "GRANT CONNECT ON DATABASE %3 TO %1;"
                "CREATE SCHEMA floor AUTHORIZATION %1;"
                "CREATE TABLE floor.sessions (LIKE zachet.sessions INCLUDING ALL);"
                "CREATE TABLE floor.session_answers (LIKE zachet.session_answers INCLUDING ALL,"
                " FOREIGN KEY (session_id) REFERENCES floor.sessions ON DELETE CASCADE);"
                "CREATE TABLE floor.session_template (LIKE zachet.sessions);"
                "CREATE TABLE floor.answer_template (LIKE zachet.session_answers);"
                "ALTER TABLE floor.sessions OWNER TO %1;"
                "ALTER TABLE floor.session_answers OWNER TO %1;"
                "ALTER TABLE floor.session_template OWNER TO %1;"
                "ALTER TABLE floor.answer_template OWNER TO %1;")
                .arg(kFloorRole, kFloorPassword, kDatabase),
            kDatabase);
        const auto columns = [this](const char* table) {
            return server_
                .scalar(QStringLiteral("SELECT string_agg(column_name, ', ' ORDER BY "
                                       "ordinal_position) FROM information_schema.columns WHERE "
                                       "table_schema = 'zachet' AND table_name = '%1'")
                            .arg(QString::fromLatin1(table)),
                        kDatabase)
                .split(QStringLiteral(", "));
        };
        const QStringList sessionColumns = columns("sessions");
        const QStringList answerColumns = columns("session_answers");
        if (sessionColumns.first() != QStringLiteral("id") ||
            answerColumns.first() != QStringLiteral("session_id")) {
            fail("the sessions' tables do not start with their ids");
        }
        // As long as the program's ids, so that the rows are of the same size.
        const QString id = QStringLiteral("md5(:client_id || '-' || :run)");
        const QString sessionValues = sessionColumns.mid(1).join(QStringLiteral(", "));
        const QString answerValues = answerColumns.mid(1).join(QStringLiteral(", t."));
        const QString script = QStringLiteral(
                                   "WITH s AS (INSERT INTO floor.sessions SELECT %1, %2 FROM "
                                   "floor.session_template RETURNING id) INSERT INTO "
                                   "floor.session_answers SELECT s.id, t.%3 FROM s, "
                                   "floor.answer_template t;\n")
                                   .arg(id, sessionValues, answerValues);
        floorScript_ = QDir(root_.path()).filePath(QStringLiteral("floor.sql"));
        QFile file(floorScript_);
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0) {
            fail("cannot write the floor's script");
        }
    }

    // One session sent and taken before the runs: its rows become the floor's template.
    void warmUp() {
        ClassSession session = sessions_.front();
        session.id = class_names::newId();
        ServerTransport station(stationAddress(false), class_address::Role::Station);
        if (!station.send(session.id, class_session::encode(session))) {
            fail("the server returned no verdict");
        }
        server_.execute(QStringLiteral("INSERT INTO floor.session_template SELECT * FROM "
                                       "zachet.sessions WHERE id = '%1';"
                                       "INSERT INTO floor.answer_template SELECT * FROM "
                                       "zachet.session_answers WHERE session_id = '%1'")
                            .arg(session.id),
                        kDatabase);
        templateBytes_ = storedBytes(QStringLiteral("floor.session_template"),
                                     QStringLiteral("floor.answer_template"));
        resetTeacherFolder();
        takeAll(1, std::chrono::steady_clock::now(), std::atomic<int>(0));
    }

    // Each run starts from an empty journal: the previous run's sessions were taken.
    void resetTeacherFolder() {
        const WorkFolder work(sub(root_.path(), "work"));
        results_files::emptyStatistics(work);
        results_files::emptyJournal(work);
        QFile::remove(work.file(results_files::kSessionsFile));
        QFile::remove(work.file(collecting::kTakenFile));
    }

    // The teacher takes sessions as they come until count are taken; returns the seconds
    // from start.
    double takeAll(int count, std::chrono::steady_clock::time_point start,
                   const std::atomic<int>& failed) {
        const WorkFolder work(sub(root_.path(), "work"));
        long long taken = 0;
        while (taken + failed < count) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > kRunLimitSeconds) {
                fail("the teacher did not take every session in time");
            }
            const std::vector<collecting::Fetched> fetched = collecting::fetch(*teacher_, 200);
            if (fetched.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const std::vector<collecting::Verdict> verdicts = collecting::record(work, fetched);
            collecting::settle(*teacher_, verdicts);
            for (const collecting::Verdict& verdict : verdicts) {
                if (verdict.kind != collecting::Verdict::Kind::Taken) {
                    fail("a session was not taken: " + verdict.reason.toStdString());
                }
            }
            taken += static_cast<long long>(verdicts.size());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    QTemporaryDir root_;
    PgServer server_;
    std::unique_ptr<PgBouncer> bouncer_;
    std::unique_ptr<ServerTransport> teacher_;
    QString publicationId_;
    std::vector<ClassSession> sessions_;
    QString floorScript_;
    long long templateBytes_ = 0;
    int floorRuns_ = 0;
};

// ---- the table

QString rate(double perSecond) {
    return QStringLiteral("%1/s").arg(perSecond, 0, 'f', 0);
}

QString seconds(double value) {
    return value < 1 ? QStringLiteral("%1 ms").arg(value * 1000, 0, 'g', 3)
                     : QStringLiteral("%1 s").arg(value, 0, 'g', 3);
}

QString ratio(double a, double b) {
    return b > 0 ? QString::number(a / b, 'f', 1) : QStringLiteral("—");
}

struct Row {
    QString figure, program, floor, ratio;
};

void printTable(const std::vector<Row>& rows) {
    std::vector<Row> all{
        {QStringLiteral("Figure"), QStringLiteral("Program"), QStringLiteral("Floor"),
         QStringLiteral("Ratio")},
        {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}};
    all.insert(all.end(), rows.begin(), rows.end());
    qsizetype widths[4] = {0, 0, 0, 0};
    for (const Row& row : all) {
        const QString* cells[] = {&row.figure, &row.program, &row.floor, &row.ratio};
        for (int i = 0; i < 4; ++i) {
            widths[i] = std::max(widths[i], cells[i]->size());
        }
    }
    for (const Row& row : all) {
        const QString* cells[] = {&row.figure, &row.program, &row.floor, &row.ratio};
        QString line = QStringLiteral("|");
        for (int i = 0; i < 4; ++i) {
            const QString cell =
                *cells[i] == QStringLiteral("-") ? QString(widths[i], QLatin1Char('-')) : *cells[i];
            line += QLatin1Char(' ') + cell.leftJustified(widths[i]) + QStringLiteral(" |");
        }
        std::printf("%s\n", line.toUtf8().constData());
    }
}

Figures medianOf(const std::vector<Figures>& runs) {
    const auto of = [&runs](double Figures::*figure) {
        std::vector<double> values;
        for (const Figures& run : runs) {
            values.push_back(run.*figure);
        }
        return median(values);
    };
    return {of(&Figures::storedPerSecond), of(&Figures::takenPerSecond), of(&Figures::waitMedian),
            of(&Figures::waitP95)};
}

// Sockets for thousands of stations and as many at PgBouncer's end.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int runBench(const QString& defaults, bool smoke, int runs) {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        std::printf("Class on a server: skipped: %s\n", reason.toUtf8().constData());
        return 0;
    }
    if (newestServerProgram("pgbench").isEmpty()) {
        std::printf("Class on a server: skipped: pgbench is not installed\n");
        return 0;
    }
    const bool withBouncer = !pgbouncerProgram().isEmpty();
    std::vector<Scenario> scenarios;
    if (smoke) {
        scenarios = {{5, false, false}, {5, false, true}, {20, true, false}};
    } else {
        scenarios = {
            {30, false, false}, {300, false, false}, {300, false, true}, {3000, true, false}};
    }
    if (!withBouncer) {
        std::printf(
            "Class on a server: the classes through PgBouncer skipped: pgbouncer is "
            "not installed\n");
        std::erase_if(scenarios, [](const Scenario& s) { return s.throughBouncer; });
    }
    raiseOpenFileLimit();
    int largest = 0;
    for (const Scenario& scenario : scenarios) {
        largest = std::max(largest, scenario.stations);
    }
    std::fprintf(stderr, "Class on a server: starting the server and sitting %d sessions...\n",
                 largest);
    ServerClass room(defaults, largest, withBouncer);
    std::vector<Row> rows;
    for (const Scenario& scenario : scenarios) {
        std::fprintf(stderr, "Class on a server: %s...\n", describe(scenario).toUtf8().constData());
        std::vector<Figures> programRuns, floorRuns;
        for (int run = 0; run < runs; ++run) {
            programRuns.push_back(room.program(scenario));
            floorRuns.push_back(room.floor(scenario));
        }
        const Figures program = medianOf(programRuns);
        const Figures floor = medianOf(floorRuns);
        const QString name = describe(scenario);
        rows.push_back({name + QStringLiteral(": sessions stored"), rate(program.storedPerSecond),
                        rate(floor.storedPerSecond),
                        ratio(floor.storedPerSecond, program.storedPerSecond)});
        rows.push_back({name + QStringLiteral(": sessions taken by the teacher"),
                        rate(program.takenPerSecond), rate(floor.storedPerSecond),
                        ratio(floor.storedPerSecond, program.takenPerSecond)});
        rows.push_back({name + QStringLiteral(": wait for the grade, median"),
                        seconds(program.waitMedian), seconds(floor.waitMedian),
                        ratio(program.waitMedian, floor.waitMedian)});
        rows.push_back({name + QStringLiteral(": wait for the grade, 95th percentile"),
                        seconds(program.waitP95), seconds(floor.waitP95),
                        ratio(program.waitP95, floor.waitP95)});
    }
    printTable(rows);
    const auto [programBytes, floorBytes] = room.sessionBytes();
    std::printf(
        "\nMedians of %d run(s), each program run followed by its floor. All of a class's "
        "stations send at one\nmoment, each on its own thread, with its connection kept "
        "(made before, as a station's is while its\nstudent answers) or connecting per send "
        "(its transport made when the session ends). Taken: until the\nteacher's transport "
        "has taken every session into the working folder, beside the floor's storing.\n"
        "Floor: pgbench on the same server, a client per station inserting one session's "
        "rows in one statement\n(%lld bytes stored a session; the program's: %lld); -C "
        "where the stations connect per send, and then\na wait runs from pgbench's launch "
        "(its start-up included), as all its clients connect then; through\nthe same "
        "PgBouncer (transaction pooling, %d server connections). Ratio: floor rate / program "
        "rate;\nprogram wait / floor latency. nproc=%u.\n",
        runs, floorBytes, programBytes, PgBouncer::poolSize(), std::thread::hardware_concurrency());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        bench::fail("usage: bench_class_server DEFAULTS [--smoke] [--runs N]");
    }
    const QString defaults = QString::fromLocal8Bit(argv[1]);
    bool smoke = false;
    int runs = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke") {
            smoke = true;
        } else if (argument == "--runs" && i + 1 < argc) {
            runs = static_cast<int>(bench::number(argv[++i]));
        } else {
            bench::fail("unknown argument " + argument);
        }
    }
    if (runs <= 0) {
        runs = smoke ? 1 : 3;
    }
    try {
        return runBench(defaults, smoke, runs);
    } catch (const std::exception& error) {
        bench::fail(error.what());
    }
}
