// SPDX-License-Identifier: GPL-3.0-or-later
// The class on a real PostgreSQL server with the class schema: a teacher's and stations'
// transports, each as its own database role, through publishing, sessions graded on the server,
// taking them, progress, the claim and the notifications.

#include <QtTest>
#include <atomic>
#include <memory>

#include "bank/question_bank.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/outbox.h"
#include "classroom/publication.h"
#include "classroom/server/class_setup.h"
#include "classroom/server/pg_connection.h"
#include "classroom/server/server_transport.h"
#include "classroom/station_link.h"
#include "fakes.h"
#include "pg_server.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "work_fixture.h"

namespace {

const QString kDatabase = QStringLiteral("school1");
const QString kPassword = QStringLiteral("pass word");

// The teacher's working folder with an active test of five questions (the second and fourth
// with several right answers), four per student, and its publication.
struct Published {
    Published() {
        work.writeQuestions(sampleQuestions({2, 13, 4, 24, 3}));
        question_bank::writeLineCount(work.folder, 5 * 7);
        settings_files::saveTestSettings(work.folder, TestSettingsRecord{"4", "4-4", "3-3", "2-2", "0-1"});
        work.writeActiveTestNames({"Алгебра"});
        publication = publication::gather(work.folder, class_names::newId());
        bytes = publication::encode(publication);
    }

    // A session sat through the real session code: every question right except the wrong
    // ones (positions from 1), so the program's own grade is in the session.
    ClassSession sit(const QString& stationId, std::set<int> wrong = {2}) const {
        const session::StartCheck check = session::checkStart(work.folder);
        SessionState state;
        state.studentName = "Иванов";
        state.sessionDate = "02.01.2027";
        SeededMersenneRandom random(7);
        session::begin(state, check.plan, random);
        for (int asked = 1; asked <= check.plan.questionsPerStudent; ++asked) {
            session::prepareCurrentQuestion(state);
            const std::string key = state.expectedAnswer;
            const bool right = wrong.count(asked) == 0;
            if (session::isMultiAnswer(state)) {
                for (std::size_t k = 0; k < (right ? key.size() : 1); ++k) {
                    session::setTicked(state, key[k] - '0', true);
                }
                session::answer(state, 0);
            } else {
                session::answer(state, right ? key[0] - '0' : (key[0] - '0') % 4 + 1);
            }
        }
        ClassSession sat;
        session::FinishSteps steps;
        steps.stopCountdown = [] {};
        steps.closeAnswers = [] {};
        steps.showGrade = [](const std::string&) {};
        steps.record = [&sat](const FinishedSession& finished) { sat.finished = finished; };
        FixedCalendar calendar;
        session::finish(state, work.folder, calendar, steps);
        sat.formatVersion = class_names::kFormatVersion;
        sat.id = class_names::newId();
        sat.publicationId = publication.id;
        sat.stationId = stationId;
        sat.computer = QStringLiteral("pc-07");
        return sat;
    }

    TempWork work;
    Publication publication;
    QByteArray bytes;
};

ClassOwner ownerNamed(const QString& user) {
    return ClassOwner{class_names::newId(), QStringLiteral("pc-") + user, user, {},
                      QDateTime(QDate(2027, 1, 3), QTime(8, 30), QTimeZone::utc())};
}

std::vector<int> keysOf(const ClassSession& session) {
    std::vector<int> keys;
    for (const AskedQuestion& question : session.finished.session.questions) {
        keys.push_back(question.key);
    }
    return keys;
}

std::vector<bool> rightsOf(const ClassSession& session) {
    std::vector<bool> rights;
    for (const AskedQuestion& question : session.finished.session.questions) {
        rights.push_back(question.right);
    }
    return rights;
}

// Kept in the order given, the first oldest.
void keepInOrder(Outbox& box, const std::vector<ClassSession>& sessions) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        box.keep(sessions[i]);
        QFile file(box.folder() + u'/' + class_names::sessionFile(sessions[i].id));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(start.addSecs(qint64(i)), QFileDevice::FileModificationTime));
    }
}

}  // namespace

class TestServerTransport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aStationReadsTheCurrentPublicationWithoutKeys();
    void aSessionSentTwiceIsStoredOnceWithTheServersVerdict();
    void aReadSessionIsWhatCollectingTakes();
    void aTakenSessionGoesAfterTheRetention_data();
    void aTakenSessionGoesAfterTheRetention();
    void aSessionSetAsideIsNoLongerWaiting();
    void progressReachesTheRoomsTeacherOnly();
    void anotherTeachersClassIsRefused();
    void releaseKeepsEveryPublication();
    void aRefusedSessionIsPutAsideAndTheNextOnesGo_data();
    void aRefusedSessionIsPutAsideAndTheNextOnesGo();
    void anUnreachableServerLeavesTheOutboxWhole_data();
    void anUnreachableServerLeavesTheOutboxWhole();
    void theStationSaysWhereTheRefusedSessionsAre();
    void watchCallsBackOnASubmit();
    void aLostServerIsFoundAgain();

private:
    QString roleConnInfo(const QString& role, const QString& room) const;
    std::unique_ptr<ServerTransport> teacher(const QString& name, const QString& room = {}) const;
    std::unique_ptr<ServerTransport> station(const QString& room = {}) const;
    QString superScalar(const QString& sql) const { return server_->scalar(sql, kDatabase); }

    std::unique_ptr<PgServer> server_;
};

void TestServerTransport::initTestCase() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    server_ = std::make_unique<PgServer>();
    server_->createDatabase(kDatabase);
    for (const QString& name : {QStringLiteral("anna"), QStringLiteral("boris")}) {
        PgConnection admin;
        admin.open(server_->superuserConnInfo(kDatabase));
        class_setup::Request request;
        request.database = server_->superuserConnInfo(kDatabase);
        request.addTeacher = name;
        class_setup::run(admin, request);
    }
    for (const QString& role : {QStringLiteral("school1_teacher_anna"), QStringLiteral("school1_teacher_boris"),
                                QStringLiteral("school1_student")}) {
        server_->execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, kPassword));
    }
}

// Every case starts from an empty class.
void TestServerTransport::init() {
    server_->execute(QStringLiteral("TRUNCATE zachet.rooms, zachet.progress, zachet.session_answers, "
                                    "zachet.sessions, zachet.publication_questions, zachet.publications; "
                                    "UPDATE zachet.settings SET retention_days = 0"),
                     kDatabase);
}

QString TestServerTransport::roleConnInfo(const QString& role, const QString& room) const {
    QString conninfo = server_->connInfo(role, kPassword, QStringLiteral("127.0.0.1"), kDatabase);
    if (!room.isEmpty()) {
        conninfo += QStringLiteral(" options='-c zachet.room=%1'").arg(room);
    }
    return conninfo;
}

std::unique_ptr<ServerTransport> TestServerTransport::teacher(const QString& name, const QString& room) const {
    return std::make_unique<ServerTransport>(roleConnInfo(QStringLiteral("school1_teacher_") + name, room),
                                             class_address::Role::Teacher);
}

std::unique_ptr<ServerTransport> TestServerTransport::station(const QString& room) const {
    return std::make_unique<ServerTransport>(roleConnInfo(QStringLiteral("school1_student"), room),
                                             class_address::Role::Station);
}

void TestServerTransport::aStationReadsTheCurrentPublicationWithoutKeys() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    const auto desk = station();
    QCOMPARE(desk->current(), std::nullopt);
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    QCOMPARE(desk->current(), (CurrentPublication{published.publication.id, true}));

    const Publication copy = publication::decode(desk->readPublication(published.publication.id));
    QCOMPARE(copy.testName, published.publication.testName);
    QCOMPARE(copy.testSettings, published.publication.testSettings);
    QCOMPARE(copy.bank.size(), published.publication.bank.size());
    // No key of the five questions is there; each keeps its kind (one right answer or several).
    for (qsizetype at = 0; at < copy.bank.size(); at += QuestionRecord::kSize) {
        const QuestionRecord shown = QuestionRecord::decode(copy.bank.constData() + at);
        const QuestionRecord real = QuestionRecord::decode(published.publication.bank.constData() + at);
        QCOMPARE(shown.question, real.question);
        QVERIFY2(shown.answerCode != real.answerCode, real.question.c_str());
        QCOMPARE(shown.answerCode > 9, real.answerCode > 9);
    }

    anna->close(published.publication.id);
    QCOMPARE(desk->current(), (CurrentPublication{published.publication.id, false}));
    // A station of another room sees nothing of this one.
    QCOMPARE(station(QStringLiteral("12"))->current(), std::nullopt);
}

void TestServerTransport::aSessionSentTwiceIsStoredOnceWithTheServersVerdict() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const auto desk = station();
    QVERIFY(desk->gradesOnServer());

    const ClassSession sat = published.sit(class_names::newId());
    QCOMPARE(sat.finished.session.grade, std::string("4"));
    const std::optional<SessionVerdict> verdict = desk->send(sat.id, class_session::encode(sat));
    QVERIFY(verdict);
    QCOMPARE(verdict->grade, sat.finished.session.grade);
    QCOMPARE(verdict->keys, keysOf(sat));
    QCOMPARE(verdict->rights, rightsOf(sat));

    // Sent again, even with other answers (as a forged resend would), the stored verdict stands.
    ClassSession again = sat;
    again.finished.session.questions[1].chosen = sat.finished.session.questions[1].key;
    QCOMPARE(desk->send(sat.id, class_session::encode(again)), verdict);
    QCOMPARE(superScalar(QStringLiteral("SELECT count(*) FROM zachet.sessions")), QStringLiteral("1"));
    QCOMPARE(anna->waitingSessions(), std::vector<QString>{sat.id});

    // All right: the server grades 5, as the program does.
    const ClassSession perfect = published.sit(class_names::newId(), {});
    QCOMPARE(desk->send(perfect.id, class_session::encode(perfect))->grade, std::string("5"));
}

void TestServerTransport::aReadSessionIsWhatCollectingTakes() {
    const Published published;
    collecting::keepPublication(published.work.folder, published.publication);
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const ClassSession sat = published.sit(class_names::newId(), {1, 3});
    station()->send(sat.id, class_session::encode(sat));

    const ClassSession read = class_session::decode(anna->readSession(sat.id));
    QCOMPARE(read.finished, sat.finished);
    QCOMPARE(read.id, sat.id);
    QCOMPARE(read.publicationId, sat.publicationId);
    QCOMPARE(read.stationId, sat.stationId);
    QCOMPARE(read.computer, sat.computer);
    QCOMPARE(collecting::mismatch(published.publication, read), QString());
    // Another teacher cannot read it.
    QVERIFY_THROWS_EXCEPTION(RunTimeError, teacher(QStringLiteral("boris"))->readSession(sat.id));
}

void TestServerTransport::aTakenSessionGoesAfterTheRetention_data() {
    QTest::addColumn<int>("retentionDays");
    QTest::addRow("deleted when taken") << 0;
    QTest::addRow("kept for 30 days") << 30;
}

void TestServerTransport::aTakenSessionGoesAfterTheRetention() {
    QFETCH(int, retentionDays);
    server_->execute(QStringLiteral("UPDATE zachet.settings SET retention_days = %1").arg(retentionDays), kDatabase);
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const auto desk = station();
    const ClassSession first = published.sit(class_names::newId());
    const ClassSession second = published.sit(class_names::newId());
    desk->send(first.id, class_session::encode(first));
    desk->send(second.id, class_session::encode(second));

    anna->removeSession(first.id);
    anna->removeSession(first.id);  // gone already: no error
    QCOMPARE(anna->waitingSessions(), std::vector<QString>{second.id});
    const QString kept = QStringLiteral("SELECT count(*) FROM zachet.sessions WHERE id = '%1'").arg(first.id);
    const QString keptAnswers =
        QStringLiteral("SELECT count(*) FROM zachet.session_answers WHERE session_id = '%1'").arg(first.id);
    QCOMPARE(superScalar(kept), retentionDays == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(superScalar(keptAnswers), retentionDays == 0 ? QStringLiteral("0") : QStringLiteral("4"));
    if (retentionDays > 0) {
        // Taken longer ago than the retention, it goes with the next session taken.
        server_->execute(QStringLiteral("UPDATE zachet.sessions SET taken_at = now() - interval '31 days' "
                                        "WHERE id = '%1'")
                             .arg(first.id),
                         kDatabase);
        anna->removeSession(second.id);
        QCOMPARE(superScalar(kept), QStringLiteral("0"));
        QCOMPARE(superScalar(keptAnswers), QStringLiteral("0"));
        QCOMPARE(superScalar(QStringLiteral("SELECT count(*) FROM zachet.sessions")), QStringLiteral("1"));
    }
}

void TestServerTransport::aSessionSetAsideIsNoLongerWaiting() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const ClassSession sat = published.sit(class_names::newId());
    station()->send(sat.id, class_session::encode(sat));
    QCOMPARE(anna->setAsideSessions(), std::vector<QString>{});
    anna->setAside(sat.id);
    QCOMPARE(anna->waitingSessions(), std::vector<QString>{});
    QCOMPARE(anna->setAsideSessions(), std::vector<QString>{sat.id});
}

void TestServerTransport::progressReachesTheRoomsTeacherOnly() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    StationProgress answering;
    answering.stationId = class_names::newId();
    answering.computer = QStringLiteral("pc-03");
    answering.student = QStringLiteral("Петрова");
    answering.state = StationProgress::State::Answering;
    answering.question = 2;
    answering.questions = 4;
    answering.updated = QDateTime(QDate(2027, 1, 3), QTime(9, 0), QTimeZone::utc());
    StationProgress impostor = answering;
    impostor.stationId = class_names::newId();
    const auto desk = station();
    desk->report(answering.stationId, station_progress::encode(answering));
    // A report under another station's name is left out, and so is one that cannot be read.
    desk->report(class_names::newId(), station_progress::encode(impostor));
    desk->report(class_names::newId(), QByteArray("not a report"));
    // A station of another room reports to that room.
    station(QStringLiteral("12"))->report(class_names::newId(), station_progress::encode(impostor));

    QCOMPARE(anna->progress(), std::vector<StationProgress>{answering});
    answering.question = 3;
    desk->report(answering.stationId, station_progress::encode(answering));
    QCOMPARE(anna->progress(), std::vector<StationProgress>{answering});
    QCOMPARE(teacher(QStringLiteral("boris"))->progress(), std::vector<StationProgress>{});
}

void TestServerTransport::anotherTeachersClassIsRefused() {
    const ClassOwner anna = ownerNamed(QStringLiteral("anna"));
    const auto annas = teacher(QStringLiteral("anna"));
    annas->claim(anna);
    annas->claim(anna);  // the same program again: confirmed

    const auto boris = teacher(QStringLiteral("boris"));
    const QString expected = QStringLiteral("уже ведёт другой учитель: компьютер pc-anna, пользователь anna, с %1.")
                                 .arg(anna.since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    try {
        boris->claim(ownerNamed(QStringLiteral("boris")));
        QFAIL("another teacher's class was taken");
    } catch (const RunTimeError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Класс на сервере 127.0.0.1:")), qPrintable(e.message()));
        QVERIFY2(e.message().endsWith(expected), qPrintable(e.message()));
    }
    // Another program of the same teacher's login is refused too, as in a folder.
    ClassOwner otherProgram = ownerNamed(QStringLiteral("anna"));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, teacher(QStringLiteral("anna"))->claim(otherProgram));
    // Boris teaches in another room meanwhile; once Anna gives the class up, he may take hers.
    teacher(QStringLiteral("boris"), QStringLiteral("12"))->claim(ownerNamed(QStringLiteral("boris")));
    annas->release(anna);
    boris->claim(ownerNamed(QStringLiteral("boris")));
    QCOMPARE(superScalar(QStringLiteral("SELECT string_agg(owner || '@' || room, ' ' ORDER BY room) "
                                        "FROM zachet.rooms")),
             QStringLiteral("school1_teacher_boris@ school1_teacher_boris@12"));
}

void TestServerTransport::releaseKeepsEveryPublication() {
    const Published published;
    const Published withSessions;
    const Published current;
    const ClassOwner owner = ownerNamed(QStringLiteral("anna"));
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(owner);
    anna->publish(published.publication.id, published.bytes);
    anna->publish(withSessions.publication.id, withSessions.bytes);
    const ClassSession sat = withSessions.sit(class_names::newId());
    station()->send(sat.id, class_session::encode(sat));
    anna->publish(current.publication.id, current.bytes);
    anna->close(current.publication.id);
    anna->release(owner);
    // The stations are told that testing is over, not that it has not begun.
    QCOMPARE(station()->current(), (CurrentPublication{current.publication.id, false}));
    // A station may still keep a session of the earliest one, without sessions on the server yet.
    QStringList left{published.publication.id, withSessions.publication.id, current.publication.id};
    left.sort();
    QCOMPARE(superScalar(QStringLiteral("SELECT string_agg(id, ' ' ORDER BY id) FROM zachet.publications")),
             left.join(QLatin1Char(' ')));
    QCOMPARE(superScalar(QStringLiteral("SELECT count(*) FROM zachet.rooms")), QStringLiteral("0"));
}

void TestServerTransport::aRefusedSessionIsPutAsideAndTheNextOnesGo_data() {
    QTest::addColumn<QString>("publicationId");
    QTest::addColumn<int>("bankNumberOffset");
    QTest::addColumn<QString>("reason");
    QTest::addRow("its publication is gone") << class_names::newId() << 0 << QStringLiteral("нет на сервере класса");
    QTest::addRow("it names a question not published") << QString() << 100 << QStringLiteral("нет вопроса");
}

void TestServerTransport::aRefusedSessionIsPutAsideAndTheNextOnesGo() {
    QFETCH(QString, publicationId);
    QFETCH(int, bankNumberOffset);
    QFETCH(QString, reason);
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const QString stationId = class_names::newId();
    ClassSession bad = published.sit(stationId);
    if (!publicationId.isEmpty()) {
        bad.publicationId = publicationId;
    }
    bad.finished.bankNumbers.front() += bankNumberOffset;
    const ClassSession first = published.sit(stationId);
    const ClassSession second = published.sit(stationId, {});

    const QTemporaryDir stationFolder;
    Outbox box(stationFolder.filePath(QStringLiteral("outbox")));
    keepInOrder(box, {bad, first, second});
    const QByteArray badBytes = box.read(bad.id);
    const outbox::SendOutcome outcome = outbox::sendKept(box, *station());

    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.sent, 2);
    QCOMPARE(outcome.left, 0);
    QCOMPARE(outcome.refused, 1);
    QVERIFY2(outcome.refusal.contains(reason), qPrintable(outcome.refusal));
    QCOMPARE(outcome.verdicts.size(), std::size_t(2));
    QCOMPARE(outcome.verdicts[1].second.grade, std::string("5"));
    QCOMPARE(box.ids(), std::vector<QString>());
    QCOMPARE(superScalar(QStringLiteral("SELECT count(*) FROM zachet.sessions")), QStringLiteral("2"));
    // The refused one lies whole beside the outbox with the server's reason.
    QCOMPARE(box.refusedFolder(), stationFolder.filePath(QStringLiteral("refused")));
    QCOMPARE(box.refusedIds(), std::vector<QString>{bad.id});
    QFile kept(box.refusedFolder() + u'/' + class_names::sessionFile(bad.id));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), badBytes);
    QFile why(kept.fileName() + QStringLiteral(".txt"));
    QVERIFY(why.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(why.readAll()).trimmed(), outcome.refusal);
}

void TestServerTransport::anUnreachableServerLeavesTheOutboxWhole_data() {
    QTest::addColumn<bool>("serverStopped");
    QTest::addRow("the server is stopped") << true;
    // Refused before anything is sent: the certificate of a distant server would not be checked.
    QTest::addRow("the connection is refused") << false;
}

void TestServerTransport::anUnreachableServerLeavesTheOutboxWhole() {
    QFETCH(bool, serverStopped);
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const ClassSession first = published.sit(class_names::newId());
    const ClassSession second = published.sit(first.stationId);
    const QTemporaryDir stationFolder;
    Outbox box(stationFolder.filePath(QStringLiteral("outbox")));
    keepInOrder(box, {first, second});

    ServerTransport distant(QStringLiteral("host=192.0.2.1 dbname=school1 user=school1_student sslmode=require"),
                            class_address::Role::Station);
    const auto desk = station();
    struct Restart {
        PgServer* server;
        ~Restart() {
            if (!server->running()) {
                server->start();
            }
        }
    } restart{server_.get()};
    if (serverStopped) {
        server_->stop();
    }
    const outbox::SendOutcome outcome = outbox::sendKept(box, serverStopped ? *desk : distant);

    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(outcome.sent, 0);
    QCOMPARE(outcome.refused, 0);
    QCOMPARE(outcome.left, 2);
    QCOMPARE(box.ids(), (std::vector<QString>{first.id, second.id}));
    QCOMPARE(box.refusedIds(), std::vector<QString>());
}

void TestServerTransport::theStationSaysWhereTheRefusedSessionsAre() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const QTemporaryDir stationFolder;
    ClassSession bad = published.sit(outbox::stationId(stationFolder.path()));
    bad.publicationId = class_names::newId();
    const ClassSession good = published.sit(bad.stationId);
    Outbox box(stationFolder.filePath(QStringLiteral("outbox")));
    keepInOrder(box, {bad, good});

    StationLink link(station(), stationFolder.path(), QStringLiteral("pc-07"));
    QString status;
    connect(&link, &StationLink::statusChanged, this, [&status](const QString& line) { status = line; });
    QStringList refused;
    connect(&link, &StationLink::sessionRefused, this, [&refused](const QString& id) { refused << id; });
    link.begin();
    QTRY_VERIFY_WITH_TIMEOUT(status.contains(QStringLiteral("не принял")), 60'000);
    // The window of the session's student is told, once.
    QCOMPARE(refused, QStringList{bad.id});
    QVERIFY2(status.contains(QStringLiteral("Сервер класса не принял результатов: 1 (")), qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("Публикации %1 нет на сервере класса); они сохранены в папке %2")
                                 .arg(bad.publicationId, QDir::toNativeSeparators(box.refusedFolder()))),
             qPrintable(status));
    // The server answers: it is not said to be away, and the session after the refused one went.
    QVERIFY2(!status.contains(QStringLiteral("недоступ")), qPrintable(status));
    QCOMPARE(link.unsentCount(), 0);
}

void TestServerTransport::watchCallsBackOnASubmit() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    auto calls = std::make_shared<std::atomic<int>>(0);
    anna->watch([calls] { ++*calls; });
    const auto desk = station();
    const ClassSession sat = published.sit(class_names::newId());
    // The listening connection comes up on its own thread: the same session is sent again
    // (stored once, notified each time) until the teacher's side hears of it.
    const QDeadlineTimer limit(60'000);
    while (calls->load() == 0 && !limit.hasExpired()) {
        desk->send(sat.id, class_session::encode(sat));
        QTest::qWait(200);
    }
    QVERIFY(calls->load() > 0);
}

void TestServerTransport::aLostServerIsFoundAgain() {
    const Published published;
    const auto anna = teacher(QStringLiteral("anna"));
    anna->claim(ownerNamed(QStringLiteral("anna")));
    anna->publish(published.publication.id, published.bytes);
    const auto desk = station();
    auto calls = std::make_shared<std::atomic<int>>(0);
    desk->watch([calls] { ++*calls; });
    QCOMPARE(desk->current(), (CurrentPublication{published.publication.id, true}));
    server_->stop();
    try {
        desk->current();
        QFAIL("a stopped server answered");
    } catch (const RunTimeError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("недоступен")), qPrintable(e.message()));
    }
    calls->store(0);
    server_->start();
    QCOMPARE(desk->current(), (CurrentPublication{published.publication.id, true}));
    // The listener reconnects too and says that anything may have changed meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(calls->load() > 0, 90'000);
}

QTEST_GUILESS_MAIN(TestServerTransport)
#include "tst_server_transport.moc"
