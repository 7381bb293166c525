// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's own sessions that the working folder could not take: kept, told, and recorded
// once when the folder is back.

#include <QtTest>

#include "bank/question_bank.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/outbox.h"
#include "classroom/own_outbox.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "fakes.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "work_fixture.h"

namespace {

// A session sat on the teacher's own computer through the real session code, every answer
// left at the first choice.
FinishedSession sit(const TempWork& work) {
    work.writeQuestions(sampleQuestions({1, 2, 3}));
    question_bank::writeLineCount(work.folder, 3 * 7);
    settings_files::saveTestSettings(work.folder,
                                     TestSettingsRecord{"3", "3-3", "2-2", "1-1", "0-0"});
    const session::StartCheck check = session::checkStart(work.folder);
    SessionState state;
    state.studentName = "Ivanov";
    state.sessionDate = "02.01.2027";
    ScriptedRandom random;
    session::begin(state, check.plan, random);
    for (int asked = 1; asked <= check.plan.questionsPerStudent; ++asked) {
        session::prepareCurrentQuestion(state);
        session::answer(state, 1);
    }
    FinishedSession finished;
    session::FinishSteps steps;
    steps.stopCountdown = [] {};
    steps.closeAnswers = [] {};
    steps.showGrade = [](const std::string&) {};
    steps.record = [&finished](const FinishedSession& sat) { finished = sat; };
    FixedCalendar calendar;
    session::finish(state, work.folder, calendar, steps);
    return finished;
}

}  // namespace

class OwnOutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderIsNamedForTheWorkingFolder();
    void recordedDirectlyWhenTheFolderTakesIt();
    void keptWhileTheFolderIsGoneAndRecordedOnceWhenBack();
    void notKeptEitherSaysItIsNotRecorded();
};

void OwnOutboxTest::folderIsNamedForTheWorkingFolder() {
    const TempWork one;
    const TempWork other;
    const QString folder = own_outbox::folderFor(one.folder);
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateHome.isEmpty()) {
        stateHome = QDir::home().absoluteFilePath(QStringLiteral(".local/state"));
    }
    QCOMPARE(QFileInfo(folder).absolutePath(),
             QDir(stateHome).absoluteFilePath(QStringLiteral("zachet/own")));
    QVERIFY(QFileInfo(folder).fileName().contains(
        QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))));
    QCOMPARE(own_outbox::folderFor(WorkFolder(one.dir.path() + QStringLiteral("/."))), folder);
    QVERIFY(own_outbox::folderFor(other.folder) != folder);
}

void OwnOutboxTest::recordedDirectlyWhenTheFolderTakesIt() {
    const TempWork work;
    const FinishedSession finished = sit(work);
    QTemporaryDir state;
    Outbox box(state.path());
    own_outbox::recordOrKeep(work.folder, box, finished);
    QVERIFY(box.ids().empty());
    QCOMPARE(results_files::readJournal(work.folder), std::vector<JournalRecord>{finished.journal});
}

void OwnOutboxTest::keptWhileTheFolderIsGoneAndRecordedOnceWhenBack() {
    const TempWork work;
    const FinishedSession finished = sit(work);
    const QByteArray journal = work.bytes(results_files::kJournalFile);
    QVERIFY(QFile::remove(work.file(results_files::kStatisticsFile)));
    QTemporaryDir state;
    Outbox box(state.path());

    try {
        own_outbox::recordOrKeep(work.folder, box, finished);
        QFAIL("the session was recorded without its statistics file");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(results_files::kStatisticsFile),
                 qPrintable(error.message()));
        QVERIFY2(
            error.message().contains(QStringLiteral("сохранён и будет записан в рабочую папку")),
            qPrintable(error.message()));
    }
    QCOMPARE(box.ids().size(), 1U);
    QCOMPARE(work.bytes(results_files::kJournalFile), journal);
    QCOMPARE(own_outbox::recordKept(work.folder, box), 0);
    QCOMPARE(box.ids().size(), 1U);

    const QByteArray kept = box.read(box.ids().front());

    work.writeBytes(results_files::kStatisticsFile, QByteArray());
    QCOMPARE(own_outbox::recordKept(work.folder, box), 1);
    QVERIFY(box.ids().empty());
    QCOMPARE(results_files::readStatistics(work.folder), finished.statistics);
    QCOMPARE(results_files::readJournal(work.folder), std::vector<JournalRecord>{finished.journal});
    QCOMPARE(results_files::readSessions(work.folder),
             std::vector<SessionRecord>{finished.session});
    QCOMPARE(collecting::takenIds(work.folder).size(), 1U);

    // A kill after the change and before the outbox copy went leaves the copy: it is not
    // recorded a second time, only removed.
    box.keep(class_session::decode(kept));
    QCOMPARE(own_outbox::recordKept(work.folder, box), 0);
    QVERIFY(box.ids().empty());
    QCOMPARE(results_files::readJournal(work.folder).size(), 1U);
}

void OwnOutboxTest::notKeptEitherSaysItIsNotRecorded() {
    const TempWork work;
    const FinishedSession finished = sit(work);
    QVERIFY(QFile::remove(work.file(results_files::kStatisticsFile)));
    // The outbox's folder cannot be made: a file stands where it would go.
    const QTemporaryDir state;
    QFile blocker(state.filePath(QStringLiteral("own")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Outbox box(blocker.fileName() + QStringLiteral("/box"));

    try {
        own_outbox::recordOrKeep(work.folder, box, finished);
        QFAIL("the session was recorded without its statistics file");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(results_files::kStatisticsFile) &&
                     error.message().endsWith(
                         QStringLiteral("\nРезультат этого тестирования не записан.")),
                 qPrintable(error.message()));
    }
    QVERIFY(box.ids().empty());
}

QTEST_GUILESS_MAIN(OwnOutboxTest)
#include "tst_own_outbox.moc"
