// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's class window through the running program: the Класс panel asks the password,
// Начать publishes the active test into a real class folder, Забрать результаты takes a
// station's session into the journal, and Закончить names the stations still answering.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "classroom/class_config.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/class_window.h"
#include "classroom/folder_transport.h"
#include "classroom/publication.h"
#include "classroom/server/class_roles.h"
#include "classroom/server/class_setup.h"
#include "classroom/server/pg_connection.h"
#include "classroom/server/server_transport.h"
#include "classroom/station_progress.h"
#include "core/cp1251.h"
#include "modal_driver.h"
#include "pg_server.h"
#include "running_program.h"
#include "settings/settings_files.h"
#include "testing/session.h"
#include "widget_lookup.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// Long enough for a loaded machine; the waits end as soon as the window has what they ask.
constexpr int kWaitMilliseconds = 30000;

// The teacher's program with the three-question test "Geo", ready to be sat, and the password
// "kod7", and a class folder of its own.
struct ClassFixture {
    explicit ClassFixture(bool activeTest = true) {
        work.writeQuestions(sampleQuestions({1, 2, 3}));
        question_bank::writeLineCount(work.folder, 21);
        settings_files::saveTestSettings(work.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
        settings_files::saveTimeSettings(work.folder, {});
        if (activeTest) {
            work.writeActiveTestNames({"Geo"});
        }
        work.setPassword("kod7");
        program.start();
    }

    // Opens the window through Класс and its password.
    ClassWindow& open() {
        ModalDriver driver;
        driver.thenPassword(QStringLiteral("kod7"));
        program.click(Button::Class);
        if (driver.pending() != 0 || !driver.unexpected.isEmpty()) {
            qFatal("the class guard did not take the password");
        }
        return *program.forms().classWindow;
    }

    QPushButton& button(const char* name) const {
        return widget<QPushButton>(*program.forms().classWindow, name);
    }

    // The buttons come back once the link has ended the call.
    bool idle() const {
        return button("collectButton").isEnabled() || button("startButton").isEnabled() ||
               button("finishButton").isEnabled();
    }

    void start(ClassWindow& window) {
        widget<QLineEdit>(window, "folderField").setText(classDir.path());
        button("startButton").click();
    }

    QString classFile(const QString& name) const { return QDir(classDir.path()).filePath(name); }

    TempWork work;
    RunningProgram program{work};
    QTemporaryDir classDir;
};

// A station's whole session on the class's publication: the publication laid into the
// station's own folder, every question answered with the first answer, and the finished
// session as the station sends it.
ClassSession sitAtStation(const QString& classFolder, const std::string& student) {
    FolderTransport transport(classFolder);
    const auto current = transport.current();
    if (!current) {
        qFatal("no publication in the class folder");
    }
    const Publication published = publication::decode(transport.readPublication(current->id));
    TempWork station;
    publication::layInto(published, station.folder);

    const session::StartCheck check = session::checkStart(station.folder);
    SessionState state;
    state.studentName = student;
    state.sessionDate = "22.12.2026";
    SeededMersenneRandom random(24);
    session::begin(state, check.plan, random);
    while (session::currentQuestion(state)) {
        session::prepareCurrentQuestion(state);
        session::answer(state, 1);
    }
    ClassSession sent;
    sent.formatVersion = class_names::kFormatVersion;
    sent.id = class_names::newId();
    sent.publicationId = published.id;
    sent.stationId = class_names::newId();
    sent.computer = QStringLiteral("kab12-pc3");
    FixedCalendar calendar;
    session::finish(
        state, station.folder, calendar,
        {.stopCountdown = [] {},
         .closeAnswers = [] {},
         .showGrade = [](const std::string&) {},
         .record = [&sent](const FinishedSession& finished) { sent.finished = finished; }});
    return sent;
}

void reportAnswering(const QString& classFolder, const QString& computer, const QString& student) {
    StationProgress progress;
    progress.stationId = class_names::newId();
    progress.computer = computer;
    progress.student = student;
    progress.state = StationProgress::State::Answering;
    progress.question = 2;
    progress.questions = 3;
    progress.secondsLeft = 75;
    progress.updated = QDateTime::currentDateTimeUtc();
    FolderTransport(classFolder).report(progress.stationId, station_progress::encode(progress));
}

}  // namespace

class ClassWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void guardAsksThePassword_data();
    void guardAsksThePassword();
    void startWithoutActiveTestIsRefused();
    void startPublishesAndCollectTakesASession();
    void finishNamesTheStationsStillAnswering();
    void lostClassFolderShowsInTheStatusLine();
    void aServerClassShowsWithoutItsPassword();

private:
    QTemporaryDir configHome_;
};

// The window remembers its class folder in the user's configuration: this test's own.
void ClassWindowTest::initTestCase() {
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
}

void ClassWindowTest::guardAsksThePassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addRow("right password") << QStringLiteral("kod7") << true;
    QTest::addRow("wrong password") << QStringLiteral("kod8") << false;
}

// Класс shows the guard; a wrong password beeps and shows the wrong-password message, and the
// class window stays closed.
void ClassWindowTest::guardAsksThePassword() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    ClassFixture fixture;
    ModalDriver driver;
    driver.thenPassword(typed);
    if (!opens) {
        driver.thenAccept();
    }
    fixture.program.click(Button::Class);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(0).title, QStringLiteral("Пароль -> Класс"));
    QCOMPARE(fixture.program.forms().classWindow->isVisible(), opens);
    if (opens) {
        QVERIFY(fixture.program.fakes.tone.beeps.empty());
    } else {
        QCOMPARE(driver.seen.size(), 2);
        QCOMPARE(driver.seen.at(1).text,
                 QStringLiteral("           Забыли пароль?\n           Повторите заново."));
        QCOMPARE(fixture.program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    }
}

// With no active test Начать says why and publishes nothing; the window stays ready to start.
void ClassWindowTest::startWithoutActiveTestIsRefused() {
    ClassFixture fixture(false);
    ClassWindow& window = fixture.open();
    ModalDriver driver;
    driver.thenAccept();
    fixture.start(window);
    QTRY_VERIFY_WITH_TIMEOUT(driver.pending() == 0 && fixture.idle(), kWaitMilliseconds);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY2(driver.seen.at(0).text.contains(QStringLiteral("нет активного теста")),
             qPrintable(driver.seen.at(0).text));
    QVERIFY(!QFile::exists(fixture.classFile(class_names::kCurrentFile)));
    QVERIFY(fixture.button("startButton").isEnabled());
    QVERIFY(!fixture.button("finishButton").isEnabled());
    QVERIFY(!fixture.button("collectButton").isEnabled());
}

// Начать publishes; a session a station sent is taken by Забрать результаты into the journal
// and leaves the inbox, and the stations' table shows the station that reports.
void ClassWindowTest::startPublishesAndCollectTakesASession() {
    ClassFixture fixture;
    ClassWindow& window = fixture.open();
    QVERIFY(!fixture.button("finishButton").isEnabled());
    QVERIFY(!fixture.button("collectButton").isEnabled());
    ModalDriver driver;
    fixture.start(window);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.idle(), kWaitMilliseconds);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(window.link().isOpen());
    const QString current = fixture.classFile(class_names::kCurrentFile);
    QVERIFY(QFile::exists(current));
    QVERIFY(QFile::exists(
        fixture.classFile(class_names::publicationFile(window.link().publicationId()))));
    QVERIFY(!fixture.button("startButton").isEnabled());
    QVERIFY(fixture.button("finishButton").isEnabled());
    QVERIFY(fixture.button("collectButton").isEnabled());
    QVERIFY(widget<QLabel>(window, "statusLine").text().contains(fixture.classDir.path()));

    const ClassSession sent = sitAtStation(fixture.classDir.path(), "Ivanova Masha");
    FolderTransport(fixture.classDir.path()).send(sent.id, class_session::encode(sent));
    reportAnswering(fixture.classDir.path(), QStringLiteral("kab12-pc7"), QStringLiteral("Petrov"));
    const QString inboxFile = QDir(fixture.classFile(class_names::kInboxFolder))
                                  .filePath(class_names::sessionFile(sent.id));
    QVERIFY(QFile::exists(inboxFile));

    fixture.button("collectButton").click();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(inboxFile) && fixture.idle(), kWaitMilliseconds);
    QVERIFY(driver.seen.isEmpty());
    // The journal shows the taken session the next time it is opened.
    QString journalShown;
    driver.thenPassword(QStringLiteral("kod7")).then([&journalShown](QWidget* journal) {
        journalShown = widget<QPlainTextEdit>(*journal, "journalList").toPlainText();
        static_cast<QDialog*>(journal)->reject();
    });
    fixture.program.click(Button::Journal);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY2(journalShown.contains(QStringLiteral("Ivanova Masha")), qPrintable(journalShown));
    QCOMPARE(widget<QLabel>(window, "collectedLine").text(),
             QStringLiteral("Забрано результатов: 1, отложено: 0."));

    auto& table = widget<QTreeWidget>(window, "stationTable");
    QTRY_COMPARE_WITH_TIMEOUT(table.topLevelItemCount(), 1, kWaitMilliseconds);
    const QTreeWidgetItem* row = table.topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("kab12-pc7"));
    QCOMPARE(row->text(1), QStringLiteral("Petrov"));
    QCOMPARE(row->text(2), QStringLiteral("2 из 3"));
    QCOMPARE(row->text(3), QStringLiteral("01:15"));
    QCOMPARE(row->text(4), QStringLiteral("отвечает"));
}

// Закончить closes the publication and ends with a summary that names the station still
// answering; Забрать результаты stays available for late sessions.
void ClassWindowTest::finishNamesTheStationsStillAnswering() {
    ClassFixture fixture;
    ClassWindow& window = fixture.open();
    fixture.start(window);
    QTRY_VERIFY_WITH_TIMEOUT(window.link().isOpen() && fixture.idle(), kWaitMilliseconds);
    reportAnswering(fixture.classDir.path(), QStringLiteral("kab12-pc9"),
                    QStringLiteral("Sidorov"));

    ModalDriver driver;
    driver.thenAccept();
    fixture.button("finishButton").click();
    QTRY_VERIFY_WITH_TIMEOUT(driver.pending() == 0 && fixture.idle(), kWaitMilliseconds);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY2(driver.seen.at(0).text.contains(QStringLiteral("kab12-pc9: Sidorov")),
             qPrintable(driver.seen.at(0).text));
    QVERIFY(!window.link().isOpen());
    QVERIFY(!QFile::exists(fixture.classFile(class_names::kOwnerFile)));
    QVERIFY(fixture.button("startButton").isEnabled());
    QVERIFY(!fixture.button("finishButton").isEnabled());
    QVERIFY(fixture.button("collectButton").isEnabled());
}

// A class folder that goes away while the class is open is named in the status line, and the
// window stays usable.
void ClassWindowTest::lostClassFolderShowsInTheStatusLine() {
    ClassFixture fixture;
    ClassWindow& window = fixture.open();
    fixture.start(window);
    QTRY_VERIFY_WITH_TIMEOUT(window.link().isOpen() && fixture.idle(), kWaitMilliseconds);
    ModalDriver driver;
    QVERIFY(fixture.classDir.remove());
    QTRY_VERIFY_WITH_TIMEOUT(widget<QLabel>(window, "statusLine")
                                 .text()
                                 .startsWith(QStringLiteral("Папка класса недоступна: ")),
                             kWaitMilliseconds);
    QVERIFY(driver.seen.isEmpty());
    QVERIFY(fixture.button("finishButton").isEnabled());
}

// A class on a real server: the window names it without the password typed in the field,
// shows a station that waits for the server's grade, and a stopped server as such until it is
// back.
void ClassWindowTest::aServerClassShowsWithoutItsPassword() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    const QString database = QStringLiteral("school2");
    const QString password = QStringLiteral("secret-word-7");
    PgServer server;
    server.createDatabase(database);
    {
        PgConnection admin;
        admin.open(server.superuserConnInfo(database));
        class_setup::Request request;
        request.database = server.superuserConnInfo(database);
        request.addTeacher = QStringLiteral("olga");
        class_setup::run(admin, request);
    }
    const ClassRoles roles = class_roles::forDatabase(database);
    for (const QString& role : {roles.teacher(QStringLiteral("olga")), roles.student}) {
        server.execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, password));
    }
    const QString address = server.connInfo(roles.teacher(QStringLiteral("olga")), password,
                                            QStringLiteral("127.0.0.1"), database);

    ClassFixture fixture;
    ClassWindow& window = fixture.open();
    widget<QLineEdit>(window, "folderField").setText(address);
    ModalDriver driver;
    fixture.button("startButton").click();
    QTRY_VERIFY_WITH_TIMEOUT(window.link().isOpen() && fixture.idle(), kWaitMilliseconds);
    QVERIFY(driver.unexpected.isEmpty());
    const QLabel& status = widget<QLabel>(window, "statusLine");
    QVERIFY2(status.text().startsWith(QStringLiteral("Класс открыт: ")) &&
                 status.text().contains(QStringLiteral("127.0.0.1")) &&
                 !status.text().contains(password),
             qPrintable(status.text()));
    // Remembered for the next start, without the password.
    const QString remembered = class_config::classFolder();
    QVERIFY2(remembered.contains(QStringLiteral("dbname=school2")) && !remembered.contains(password),
             qPrintable(remembered));

    StationProgress waiting;
    waiting.stationId = class_names::newId();
    waiting.computer = QStringLiteral("kab12-pc4");
    waiting.student = QStringLiteral("Petrov");
    waiting.state = StationProgress::State::Finished;
    waiting.questions = 3;
    waiting.unsent = 1;
    waiting.updated = QDateTime::currentDateTimeUtc();
    ServerTransport(server.connInfo(roles.student, password, QStringLiteral("127.0.0.1"), database),
                    class_address::Role::Station)
        .report(waiting.stationId, station_progress::encode(waiting));
    auto& table = widget<QTreeWidget>(window, "stationTable");
    QTRY_COMPARE_WITH_TIMEOUT(table.topLevelItemCount(), 1, kWaitMilliseconds);
    QCOMPARE(table.topLevelItem(0)->text(4),
             QStringLiteral("закончил, оценка ещё не получена, не отправлено: 1"));

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(
        status.text().startsWith(QStringLiteral("Сервер класса недоступен: ")), kWaitMilliseconds);
    QVERIFY(!status.text().contains(password));
    QVERIFY(fixture.button("finishButton").isEnabled());
    server.start();
    QTRY_VERIFY_WITH_TIMEOUT(status.text().startsWith(QStringLiteral("Класс открыт: ")),
                             kWaitMilliseconds);
    QVERIFY(driver.seen.isEmpty());
}

QTEST_MAIN(ClassWindowTest)
#include "tst_class_window.moc"
