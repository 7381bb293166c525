// SPDX-License-Identifier: GPL-3.0-or-later
// A class's sessions arriving at once and collected into the teacher's working folder.
//
//   bench_class setup FOLDER SESSIONS  FOLDER/work (the default files copied in) gets a test,
//                                      publishes it to FOLDER/class and sits SESSIONS sessions
//                                      of it into FOLDER/prepared
//   bench_class collect FOLDER         times the stations sending every prepared session at
//                                      once (one thread per station, one session each) while
//                                      the teacher collects, until every one is recorded
//   bench_class floor FOLDER           times writing as many files of the same sizes into one
//                                      folder (write, fsync, rename) from as many threads, then
//                                      reading and deleting each
//   bench_class idle                   starts and quits: the baseline of peak memory

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bank/question_bank.h"
#include "bench_common.h"
#include "bench_data.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/folder_transport.h"
#include "classroom/publication.h"
#include "core/work_folder.h"
#include "settings/settings_files.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "topics/topic_library.h"

namespace {

constexpr int kQuestions = 40;
constexpr int kPerStudent = 20;

struct Prepared {
    QString id;
    QByteArray bytes;
};

QString sub(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// One student's session through the session code, answering at random.
FinishedSession sit(const WorkFolder& seat, RandomSource& random, const Calendar& calendar,
                    int number) {
    const session::StartCheck check = session::checkStart(seat);
    if (check.refusal != session::StartRefusal::None) {
        bench::fail("the published test does not start");
    }
    SessionState state;
    state.studentName = "Student " + std::to_string(number);
    state.sessionDate = "02.01.2027";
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

void setup(const QString& root, int sessions) {
    const WorkFolder work(sub(root, "work"));
    question_bank::writeBankAndLineCount(work, bench::questionRecords(0, kQuestions),
                                         7 * kQuestions);
    topic_library::enterNewTopic(work, "Class test");
    settings_files::saveTestSettings(
        work, {std::to_string(kPerStudent), "18-20", "14-17", "10-13", "0-9"});
    const Publication published = publication::gather(work, class_names::newId());
    collecting::keepPublication(work, published);
    FolderTransport transport(sub(root, "class"));
    QDir().mkpath(transport.folder());
    transport.claim({collecting::teacherId(work), QStringLiteral("bench"), QStringLiteral("bench"),
                     published.id, QDateTime::currentDateTimeUtc()});
    transport.publish(published.id, publication::encode(published));

    const WorkFolder seat(sub(root, "seat"));
    QDir().mkpath(seat.path());
    publication::layInto(published, seat);
    QDir().mkpath(sub(root, "prepared"));
    SeededRandom random;
    const SystemCalendar calendar;
    for (int n = 0; n < sessions; ++n) {
        ClassSession session;
        session.formatVersion = class_names::kFormatVersion;
        session.id = class_names::newId();
        session.publicationId = published.id;
        session.stationId = class_names::newId();
        session.computer = QStringLiteral("pc-%1").arg(n + 1);
        session.finished = sit(seat, random, calendar, n + 1);
        QFile file(QDir(sub(root, "prepared")).filePath(session.id));
        if (!file.open(QIODevice::WriteOnly) || file.write(class_session::encode(session)) < 0) {
            bench::fail("cannot write a prepared session");
        }
    }
}

std::vector<Prepared> prepared(const QString& root) {
    std::vector<Prepared> sessions;
    const QDir folder(sub(root, "prepared"));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            bench::fail("cannot read a prepared session");
        }
        sessions.push_back({name, file.readAll()});
    }
    if (sessions.empty()) {
        bench::fail("no prepared sessions: run setup first");
    }
    return sessions;
}

// Runs send(session) for every session at once, one thread per station.
template <typename Send>
std::vector<std::thread> fromStations(const std::vector<Prepared>& sessions, Send send) {
    std::vector<std::thread> stations;
    for (const Prepared& session : sessions) {
        stations.emplace_back([&session, send] { send(session); });
    }
    return stations;
}

void collect(const QString& root) {
    const std::vector<Prepared> sessions = prepared(root);
    const WorkFolder work(sub(root, "work"));
    // Each run starts from an empty journal: the previous run's sessions were taken.
    results_files::emptyStatistics(work);
    results_files::emptyJournal(work);
    QFile::remove(work.file(results_files::kSessionsFile));
    QFile::remove(work.file(collecting::kTakenFile));
    FolderTransport teacher(sub(root, "class"));
    std::atomic<bool> failed = false;

    const bench::Stopwatch clock;
    std::vector<std::thread> stations = fromStations(sessions, [&root, &failed](const Prepared& s) {
        try {
            FolderTransport(sub(root, "class")).send(s.id, s.bytes);
        } catch (const std::exception&) {
            failed = true;
        }
    });
    long long taken = 0;
    while (taken < static_cast<long long>(sessions.size()) && !failed) {
        const std::vector<collecting::Fetched> fetched = collecting::fetch(teacher, 200);
        if (fetched.empty()) {
            std::this_thread::yield();
            continue;
        }
        const std::vector<collecting::Verdict> verdicts = collecting::record(work, fetched);
        collecting::settle(teacher, verdicts);
        taken += std::count_if(verdicts.begin(), verdicts.end(), [](const auto& verdict) {
            return verdict.kind == collecting::Verdict::Kind::Taken;
        });
    }
    for (std::thread& station : stations) {
        station.join();
    }
    bench::reportStep(clock.seconds());
    if (failed) {
        bench::fail("a session could not be sent");
    }
    bench::reportCount("sessions", taken);
}

void syncedWrite(const std::string& folder, const Prepared& session) {
    const std::string temporary = folder + "/tmp-" + session.id.toStdString();
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0 ||
        ::write(descriptor, session.bytes.constData(), std::size_t(session.bytes.size())) !=
            session.bytes.size() ||
        ::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        bench::fail("cannot write " + temporary);
    }
    if (::rename(temporary.c_str(), (folder + "/session-" + session.id.toStdString()).c_str()) !=
        0) {
        bench::fail("cannot rename " + temporary);
    }
}

void floor(const QString& root) {
    const std::vector<Prepared> sessions = prepared(root);
    const std::string folder = sub(root, "floor").toStdString();
    QDir().mkpath(QString::fromStdString(folder));

    const bench::Stopwatch clock;
    std::vector<std::thread> writers = fromStations(
        sessions, [&folder](const Prepared& session) { syncedWrite(folder, session); });
    for (std::thread& writer : writers) {
        writer.join();
    }
    long long bytes = 0;
    for (const Prepared& session : sessions) {
        const std::string path = folder + "/session-" + session.id.toStdString();
        bytes += bench::readThrough(path);
        if (::unlink(path.c_str()) != 0) {
            bench::fail("cannot delete " + path);
        }
    }
    bench::reportStep(clock.seconds());
    bench::reportCount("bytes", bytes);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") {
        return 0;
    }
    if (argc < 3) {
        bench::fail("usage: bench_class setup|collect|floor FOLDER [SESSIONS]");
    }
    const QString root = QString::fromLocal8Bit(argv[2]);
    try {
        if (mode == "setup" && argc == 4) {
            setup(root, static_cast<int>(bench::number(argv[3])));
        } else if (mode == "collect") {
            collect(root);
        } else if (mode == "floor") {
            floor(root);
        } else {
            bench::fail("unknown mode " + mode);
        }
    } catch (const std::exception& error) {
        bench::fail(error.what());
    }
    return 0;
}
