// SPDX-License-Identifier: GPL-3.0-or-later
// A station of a class on a real PostgreSQL server, through its real window: the station has
// no keys, the grade and the review come from the server once it has the answers, and a
// server that is away delays the grade until it is back.

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "app/station_windows.h"
#include "bank/question_bank.h"
#include "classroom/class_names.h"
#include "classroom/publication.h"
#include "classroom/server/class_roles.h"
#include "classroom/server/class_setup.h"
#include "classroom/server/pg_connection.h"
#include "classroom/server/server_transport.h"
#include "classroom/station_link.h"
#include "fakes.h"
#include "modal_driver.h"
#include "pg_server.h"
#include "running_program.h"
#include "settings/settings_files.h"
#include "testing/testing_window.h"
#include "widget_lookup.h"
#include "work_fixture.h"

namespace {

constexpr int kWait = 60000;
const QString kDatabase = QStringLiteral("school1");
const QString kPassword = QStringLiteral("pw-class-1");
const QString kGradeAwaited =
    QStringLiteral("Ответы сохранены. Оценка появится, когда их примет сервер класса.");
const QString kGradeAwaitsLink =
    QStringLiteral("Ответы сохранены на этом компьютере. Оценка появится, когда связь с "
                   "сервером класса восстановится.");

// The teacher's test: question 1 has answer 3 right, question 2 answers 2 and 4, question 3
// answer 1. The random source keeps the bank's order and every answer in place.
struct Classroom {
    explicit Classroom(PgServer& pg) : server(pg) {
        teacherFolder.writeQuestions(sampleQuestions({3, 24, 1}));
        question_bank::writeLineCount(teacherFolder.folder, 21);
        settings_files::saveTestSettings(teacherFolder.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
        settings_files::saveTimeSettings(teacherFolder.folder, {});
        teacherFolder.writeActiveTestNames({"Geometry"});
        const Publication published =
            publication::gather(teacherFolder.folder, class_names::newId());
        teacher->claim({QStringLiteral("t"), QStringLiteral("teacher-pc"),
                        QStringLiteral("teacher"), published.id,
                        QDateTime::currentDateTimeUtc()});
        teacher->publish(published.id, publication::encode(published));
        link.begin();
        window().show();
        QString refusal;
        QTRY_VERIFY_WITH_TIMEOUT(link.prepareStart(refusal), kWait);
    }

    QString conninfo(const QString& role) const {
        return server.connInfo(role, kPassword, QStringLiteral("127.0.0.1"), kDatabase);
    }

    TestingWindow& window() { return windows.testing(); }
    QString grade() { return widget<QPlainTextEdit>(window(), "gradeField").toPlainText(); }
    QString question() { return widget<QPlainTextEdit>(window(), "questionText").toPlainText(); }

    // Questions 1 and 2 right, question 3 wrong.
    void sit() {
        driver.then(typeName(QStringLiteral("Сидорова Аня")));
        widget<QPushButton>(window(), "startButton").click();
        widget<QRadioButton>(window(), "answerRadio3").click();
        widget<QPushButton>(window(), "nextButton").click();
        widget<QCheckBox>(window(), "answerCheckBox2").click();
        widget<QCheckBox>(window(), "answerCheckBox4").click();
        widget<QPushButton>(window(), "nextButton").click();
        widget<QRadioButton>(window(), "answerRadio2").click();
        widget<QPushButton>(window(), "nextButton").click();
    }

    // The server's grade with the review of question 3, its right answer A3.
    void checkServersVerdict() {
        QTRY_COMPARE_WITH_TIMEOUT(grade(), QStringLiteral("4"), kWait);
        QCOMPARE(question(),
                 QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ\nQuestion 3\n"
                                "Ваш ответ: B3"));
        QCOMPARE(widget<QPlainTextEdit>(window(), "answerText1").toPlainText(),
                 QStringLiteral("A3"));
        QVERIFY(widget<QPushButton>(window(), "correctAnswersButton").isEnabled());
    }

    PgServer& server;
    const ClassRoles roles = class_roles::forDatabase(kDatabase);
    ModalDriver driver;
    TempWork teacherFolder;
    QTemporaryDir stationDir;
    FakeServices fake;
    std::unique_ptr<ServerTransport> teacher = std::make_unique<ServerTransport>(
        conninfo(roles.teacher(QStringLiteral("anna"))), class_address::Role::Teacher);
    StationLink link{std::make_shared<ServerTransport>(conninfo(roles.student),
                                                       class_address::Role::Station),
                     stationDir.path(), QStringLiteral("pc-7")};
    StationWindows windows{link, fake.services};
};

}  // namespace

class StationServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
        server_ = std::make_unique<PgServer>();
        server_->createDatabase(kDatabase);
        PgConnection admin;
        admin.open(server_->superuserConnInfo(kDatabase));
        class_setup::Request request;
        request.database = server_->superuserConnInfo(kDatabase);
        request.addTeacher = QStringLiteral("anna");
        class_setup::run(admin, request);
        const ClassRoles roles = class_roles::forDatabase(kDatabase);
        for (const QString& role : {roles.teacher(QStringLiteral("anna")), roles.student}) {
            server_->execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, kPassword));
        }
    }

    void init() {
        if (!server_->running()) {
            server_->start();
        }
        server_->execute(QStringLiteral("TRUNCATE zachet.rooms, zachet.progress, "
                                        "zachet.session_answers, zachet.sessions, "
                                        "zachet.publication_questions, zachet.publications"),
                         kDatabase);
    }

    // The station's copy of the test holds placeholders, and the station shows no grade of
    // its own: the grade and the review are the server's.
    void theGradeIsTheServers() {
        Classroom room(*server_);
        const auto laid =
            question_bank::readQuestions(question_bank::bankPath(room.link.testFolder()));
        QCOMPARE(laid.size(), std::size_t(3));
        QCOMPARE(laid[0].answerCode, 1);
        QCOMPARE(laid[1].answerCode, 12);
        room.sit();
        QCOMPARE(room.grade(), kGradeAwaited);
        QVERIFY(room.question().isEmpty());
        room.checkServersVerdict();
        QCOMPARE(server_->scalar(QStringLiteral("SELECT grade || ' ' || right_count FROM "
                                                "zachet.sessions"),
                                 kDatabase),
                 QStringLiteral("4 2"));
        QVERIFY(room.driver.unexpected.isEmpty());
    }

    // The server stops before the session ends: the answers wait on the station, which says
    // the grade will come once the server is back, and shows it then.
    void theGradeWaitsForAStoppedServer() {
        Classroom room(*server_);
        server_->stop();
        room.sit();
        QTRY_COMPARE_WITH_TIMEOUT(room.grade(), kGradeAwaitsLink, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(
            widget<QLabel>(room.window(), "statusLine").text().contains(QStringLiteral("недоступен")),
            kWait);
        QCOMPARE(room.link.unsentCount(), 1);
        QVERIFY(room.question().isEmpty());
        server_->start();
        room.checkServersVerdict();
        QTRY_COMPARE_WITH_TIMEOUT(room.link.unsentCount(), 0, kWait);
        QCOMPARE(server_->scalar(QStringLiteral("SELECT count(*) FROM zachet.sessions"), kDatabase),
                 QStringLiteral("1"));
        QVERIFY(room.driver.unexpected.isEmpty());
    }

private:
    std::unique_ptr<PgServer> server_;
};

QTEST_MAIN(StationServerTest)
#include "tst_station_server.moc"
