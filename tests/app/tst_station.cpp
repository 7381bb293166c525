// SPDX-License-Identifier: GPL-3.0-or-later
// A class station through its real window: a student waits for the teacher's publication, sits
// it, and the session reaches the class's inbox; a closed class refuses new students, and the
// window does not close while a student answers.

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/station_windows.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/folder_transport.h"
#include "classroom/publication.h"
#include "classroom/station_link.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "fakes.h"
#include "modal_driver.h"
#include "bank/question_bank.h"
#include "running_program.h"
#include "settings/settings_files.h"
#include "testing/testing_window.h"
#include "widget_lookup.h"
#include "work_fixture.h"

namespace {

constexpr int kWait = 30000;
const QString kPupil = QStringLiteral("Сидорова Аня");

// A teacher's working folder with a three-question test, a class folder and a station on it.
struct Room {
    Room() {
        teacher.writeQuestions(sampleQuestions({1, 2, 3}));
        question_bank::writeLineCount(teacher.folder, 21);
        settings_files::saveTestSettings(teacher.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
        settings_files::saveTimeSettings(teacher.folder, {});
        teacher.writeActiveTestNames({"Geometry"});
        link.begin();
    }

    // Publishes the teacher's active test, as Начать in the class window does.
    QString publish() {
        const Publication published = publication::gather(teacher.folder, class_names::newId());
        transport->claim({QStringLiteral("t"), QStringLiteral("teacher-pc"),
                          QStringLiteral("teacher"), published.id,
                          QDateTime::currentDateTimeUtc()});
        transport->publish(published.id, publication::encode(published));
        return published.id;
    }

    QStringList inbox() const {
        return QDir(classDir.filePath(class_names::kInboxFolder))
            .entryList({class_names::kSessionPrefix + u'*'}, QDir::Files);
    }

    TestingWindow& window() { return windows.testing(); }
    void start() {
        driver.then(typeName(kPupil));
        widget<QPushButton>(window(), "startButton").click();
    }
    void answerAll() {
        for (int question = 0; question < 3; ++question) {
            widget<QRadioButton>(window(), "answerRadio1").click();
            widget<QPushButton>(window(), "nextButton").click();
        }
    }

    ModalDriver driver;
    TempWork teacher;
    QTemporaryDir classDir;
    QTemporaryDir stationDir;
    FakeServices fake;
    std::shared_ptr<FolderTransport> transport = std::make_shared<FolderTransport>(classDir.path());
    StationLink link{transport, stationDir.path(), QStringLiteral("pc-7")};
    StationWindows windows{link, fake.services};
};

}  // namespace

class StationTest : public QObject {
    Q_OBJECT

private slots:
    void aStudentWaitsForThePublication() {
        Room room;
        room.window().show();
        room.driver.thenAccept();
        widget<QPushButton>(room.window(), "startButton").click();
        QCOMPARE(room.driver.seen.size(), 1);
        QVERIFY2(room.driver.seen[0].text.contains(QStringLiteral("ещё не начал")),
                 qPrintable(room.driver.seen[0].text));
        QVERIFY(room.driver.unexpected.isEmpty());
    }

    void aSessionReachesTheInboxOnce() {
        Room room;
        const QString id = room.publish();
        room.window().show();
        QString refusal;
        QTRY_VERIFY_WITH_TIMEOUT(room.link.prepareStart(refusal), kWait);
        room.start();
        room.answerAll();
        QTRY_COMPARE_WITH_TIMEOUT(room.inbox().size(), 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(room.link.unsentCount(), 0, kWait);
        const ClassSession sent = class_session::decode(whole_file::read(
            room.classDir.filePath(class_names::kInboxFolder + u'/' + room.inbox().front())));
        QCOMPARE(sent.publicationId, id);
        QCOMPARE(sent.computer, QStringLiteral("pc-7"));
        QCOMPARE(sent.stationId, room.link.stationId());
        QCOMPARE(cp1251::decode(sent.finished.journal.studentName), kPupil);
        QCOMPARE(sent.finished.session.testName, std::string("Geometry"));
        QCOMPARE(static_cast<int>(sent.finished.bankNumbers.size()), 3);
        QCOMPARE(room.inbox().front(), class_names::sessionFile(sent.id));
        // The next polls send nothing again.
        QTest::qWait(2500);
        QCOMPARE(room.inbox().size(), 1);
        // The teacher's class window sees the station.
        QTRY_VERIFY_WITH_TIMEOUT(!room.transport->progress().empty(), kWait);
        QCOMPARE(room.transport->progress().front().computer, QStringLiteral("pc-7"));
    }

    void aClosedClassTakesNoNewStudent() {
        Room room;
        const QString id = room.publish();
        QString refusal;
        QTRY_VERIFY_WITH_TIMEOUT(room.link.prepareStart(refusal), kWait);
        room.transport->close(id);
        QTRY_VERIFY_WITH_TIMEOUT(!room.link.prepareStart(refusal), kWait);
        QVERIFY2(refusal.contains(QStringLiteral("закончено")), qPrintable(refusal));
    }

    void theWindowStaysWhileAStudentAnswers() {
        Room room;
        room.publish();
        room.window().show();
        QString refusal;
        QTRY_VERIFY_WITH_TIMEOUT(room.link.prepareStart(refusal), kWait);
        room.start();
        room.driver.thenAccept();
        room.window().close();
        QVERIFY(room.window().isVisible());
        QCOMPARE(room.driver.seen.size(), 2);  // the name, then the refusal to close
        room.answerAll();
        room.window().close();
        QVERIFY(!room.window().isVisible());
        QVERIFY(room.driver.unexpected.isEmpty());
    }
};

QTEST_MAIN(StationTest)
#include "tst_station.moc"
