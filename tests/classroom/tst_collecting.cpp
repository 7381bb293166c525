// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a class's finished sessions into the teacher's working folder: an honest session is
// taken once, in one change with its id in the taken list, and a forged or altered one is set
// aside with its reason.

#include <QtTest>
#include <functional>

#include "bank/question_bank.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/folder_transport.h"
#include "core/run_time_error.h"
#include "fakes.h"
#include "file_size_limit.h"
#include "results/results_backup.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "work_fixture.h"

using Alteration = std::function<void(ClassSession&)>;
Q_DECLARE_METATYPE(Alteration)

namespace {

// The teacher's working folder with a published test of five questions, four per student,
// and the teacher's own copy of the publication.
struct Published {
    Published() {
        work.writeQuestions(sampleQuestions({2, 13, 4, 24, 3}));
        question_bank::writeLineCount(work.folder, 5 * 7);
        settings_files::saveTestSettings(work.folder,
                                         TestSettingsRecord{"4", "4-4", "3-3", "2-2", "0-1"});
        work.writeActiveTestNames({"Algebra"});
        publication.id = class_names::newId();
        publication.testName = "Algebra";
        publication.bank = work.bytes(question_bank::kBankFile);
        publication.lineCount = work.bytes(question_bank::kLineCountFile);
        publication.testSettings = work.bytes(QStringLiteral("fn.dat"));
        publication.timeSettings = work.bytes(QStringLiteral("timdat.dat"));
        collecting::keepPublication(work.folder, publication);
    }

    // A session sat through the real session code at a station: every question answered right
    // except the second, so the grade is 4.
    ClassSession sit(unsigned seed, const std::string& student = "Ivanov") const {
        const session::StartCheck check = session::checkStart(work.folder);
        SessionState state;
        state.studentName = student;
        state.sessionDate = "02.01.2027";
        SeededMersenneRandom random(seed);
        session::begin(state, check.plan, random);
        for (int asked = 1; asked <= check.plan.questionsPerStudent; ++asked) {
            session::prepareCurrentQuestion(state);
            const std::string key = state.expectedAnswer;
            const bool right = asked != 2;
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
        sat.stationId = class_names::newId();
        sat.computer = QStringLiteral("pc-07");
        return sat;
    }

    std::vector<collecting::Verdict> take(const std::vector<ClassSession>& sessions) const {
        std::vector<collecting::Fetched> fetched;
        for (const ClassSession& session : sessions) {
            fetched.push_back({session.id, class_session::encode(session)});
        }
        return collecting::record(work.folder, fetched);
    }

    // The results files and the taken list as they stand.
    std::vector<QByteArray> files() const {
        return {work.bytes(results_files::kStatisticsFile), work.bytes(results_files::kJournalFile),
                work.bytes(results_files::kSessionsFile), work.bytes(collecting::kTakenFile)};
    }

    TempWork work;
    Publication publication;
};

using Kind = collecting::Verdict::Kind;

}  // namespace

class CollectingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void honestSessionsTakenOnceInOneChange();
    void takenListOutlivesClearing();
    void alteredSessionSetAside_data();
    void alteredSessionSetAside();
    void failedWriteRecordsNothing();
    void damagedTakenListRefused();
    void collectedThroughTheClassFolder();
};

void CollectingTest::honestSessionsTakenOnceInOneChange() {
    const Published published;
    const ClassSession first = published.sit(1);
    const ClassSession second = published.sit(2, "Petrova");
    QCOMPARE(first.finished.journal.grade, "4");

    const auto verdicts = published.take({first, second, first});
    QCOMPARE(verdicts.size(), 3U);
    QCOMPARE(verdicts[0].kind, Kind::Taken);
    QCOMPARE(verdicts[0].student, QStringLiteral("Ivanov"));
    QCOMPARE(verdicts[0].computer, QStringLiteral("pc-07"));
    QCOMPARE(verdicts[1].kind, Kind::Taken);
    QCOMPARE(verdicts[2].kind, Kind::AlreadyTaken);

    // Each file got both sessions' records, one after the other, and nothing else.
    std::vector<StatisticsRecord> statistics = first.finished.statistics;
    statistics.insert(statistics.end(), second.finished.statistics.begin(),
                      second.finished.statistics.end());
    QCOMPARE(results_files::readStatistics(published.work.folder), statistics);
    QCOMPARE(results_files::readJournal(published.work.folder),
             (std::vector<JournalRecord>{first.finished.journal, second.finished.journal}));
    QCOMPARE(results_files::readSessions(published.work.folder),
             (std::vector<SessionRecord>{first.finished.session, second.finished.session}));
    QCOMPARE(collecting::takenIds(published.work.folder), (std::set<QString>{first.id, second.id}));

    const auto before = published.files();
    const auto again = published.take({second});
    QCOMPARE(again.size(), 1U);
    QCOMPARE(again[0].kind, Kind::AlreadyTaken);
    QCOMPARE(published.files(), before);
}

void CollectingTest::takenListOutlivesClearing() {
    const Published published;
    const ClassSession sat = published.sit(3);
    QCOMPARE(published.take({sat})[0].kind, Kind::Taken);
    const QDate day(2027, 1, 2);
    for (const auto kind :
         {results_backup::ResultsFile::Journal, results_backup::ResultsFile::Statistics}) {
        results_backup::clear(published.work.folder,
                              results_backup::plan(published.work.folder, kind, day));
    }
    QVERIFY(results_files::readJournal(published.work.folder).empty());
    QVERIFY(results_files::readStatistics(published.work.folder).empty());

    QCOMPARE(published.take({sat})[0].kind, Kind::AlreadyTaken);
    QVERIFY(results_files::readJournal(published.work.folder).empty());
    QVERIFY(results_files::readStatistics(published.work.folder).empty());
}

void CollectingTest::alteredSessionSetAside_data() {
    QTest::addColumn<Alteration>("alter");
    QTest::addColumn<QString>("reason");
    const auto add = [](const char* name, Alteration alter, const QString& reason) {
        QTest::addRow("%s", name) << alter << reason;
    };
    add(
        "grade raised",
        [](ClassSession& s) {
            s.finished.session.grade = "5";
            s.finished.journal.grade = "5";
        },
        QStringLiteral("оценка 5 не совпадает с пересчитанной 4"));
    add(
        "wrong answer marked right",
        [](ClassSession& s) {
            s.finished.session.questions[1].right = true;
            s.finished.statistics[1].outcome = "y";
        },
        QStringLiteral("исход вопроса 2 не совпадает"));
    add(
        "chosen answers replaced by the key",
        [](ClassSession& s) {
            AskedQuestion& question = s.finished.session.questions[1];
            question.chosen = question.key;
        },
        QStringLiteral("исход вопроса 2 не совпадает"));
    add(
        "right answer marked wrong",
        [](ClassSession& s) {
            s.finished.session.questions[0].right = false;
            s.finished.statistics[0].outcome = "n";
        },
        QStringLiteral("исход вопроса 1 не совпадает"));
    add(
        "key changed",
        [](ClassSession& s) {
            AskedQuestion& question = s.finished.session.questions[2];
            question.key = question.key ^ 0x0f;
            question.chosen = question.key;
        },
        QStringLiteral("правильные ответы вопроса 3 не те"));
    add(
        "question text changed",
        [](ClassSession& s) { s.finished.session.questions[0].question = "Forged"; },
        QStringLiteral("вопрос 1 не из этой публикации"));
    add(
        "answer text changed",
        [](ClassSession& s) { s.finished.session.questions[2].answers[3] = "Forged"; },
        QStringLiteral("вопрос 3 не из этой публикации"));
    add(
        "question beyond the bank", [](ClassSession& s) { s.finished.bankNumbers[3] = 6; },
        QStringLiteral("вопрос 4 не из этой публикации"));
    add(
        "the first question asked twice",
        [](ClassSession& s) {
            s.finished.bankNumbers[1] = s.finished.bankNumbers[0];
            s.finished.session.questions[1] = s.finished.session.questions[0];
            s.finished.statistics[1] = s.finished.statistics[0];
        },
        QStringLiteral("вопрос 2 не из этой публикации"));
    add(
        "more questions per student",
        [](ClassSession& s) { s.finished.session.questionsPerStudent = 5; },
        QStringLiteral("в сеансе 5 вопросов на ученика, а в публикации 4"));
    add(
        "a statistics record changed",
        [](ClassSession& s) { s.finished.statistics[3].questionText = "Forged"; },
        QStringLiteral("статистика вопроса 4 не совпадает"));
    add(
        "a statistics record missing", [](ClassSession& s) { s.finished.statistics.pop_back(); },
        QStringLiteral("число вопросов в записях сеанса не сходится"));
    add(
        "journal names another student",
        [](ClassSession& s) { s.finished.journal.studentName = "Sidorov"; },
        QStringLiteral("строка журнала не совпадает"));
    add(
        "another test's name", [](ClassSession& s) { s.finished.session.testName = "Geometry"; },
        QStringLiteral("тест сеанса «Geometry» не тот, что в публикации"));
    add(
        "publication of another teacher",
        [](ClassSession& s) { s.publicationId = class_names::newId(); },
        QStringLiteral("не этого учителя"));
}

void CollectingTest::alteredSessionSetAside() {
    QFETCH(Alteration, alter);
    QFETCH(QString, reason);
    const Published published;
    ClassSession forged = published.sit(4);
    QCOMPARE(collecting::mismatch(published.publication, forged), QString());
    alter(forged);
    const auto before = published.files();

    const auto verdicts = published.take({forged});
    QCOMPARE(verdicts.size(), 1U);
    QCOMPARE(verdicts[0].kind, Kind::SetAside);
    QVERIFY2(verdicts[0].reason.contains(reason), qPrintable(verdicts[0].reason));
    QCOMPARE(published.files(), before);
}

void CollectingTest::failedWriteRecordsNothing() {
    const Published published;
    QCOMPARE(published.take({published.sit(5)})[0].kind, Kind::Taken);
    const ClassSession late = published.sit(6);
    const auto before = published.files();
    const auto renamedSession = [&](const QString& id) {
        ClassSession session = published.sit(7);
        session.id = id;
        return collecting::Fetched{QStringLiteral("x"), class_session::encode(session)};
    };
    // An unreadable file in the same batch is set aside, and does not stop the others.
    const std::vector<collecting::Fetched> batch{
        {late.id, class_session::encode(late)},
        {QStringLiteral("y"), QByteArrayLiteral("not a session")},
        renamedSession(class_names::newId())};
    {
        // The statistics and the journal fit, the second session record does not.
        const FileSizeLimit limit(SessionRecord::kSize + 100);
        QVERIFY_THROWS_EXCEPTION(RunTimeError, collecting::record(published.work.folder, batch));
    }
    QCOMPARE(published.files(), before);

    const auto verdicts = collecting::record(published.work.folder, batch);
    QCOMPARE(verdicts[0].kind, Kind::Taken);
    QCOMPARE(verdicts[1].kind, Kind::SetAside);
    QVERIFY(!verdicts[1].reason.isEmpty());
    QCOMPARE(verdicts[2].kind, Kind::SetAside);
    QVERIFY2(verdicts[2].reason.contains(QStringLiteral("номер сеанса")),
             qPrintable(verdicts[2].reason));
    QCOMPARE(results_files::readJournal(published.work.folder).size(), 2U);
}

void CollectingTest::damagedTakenListRefused() {
    const Published published;
    published.work.writeBytes(collecting::kTakenFile, QByteArray(33, 'a'));
    const ClassSession sat = published.sit(8);
    try {
        published.take({sat});
        QFAIL("a damaged taken list was read");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(collecting::kTakenFile), qPrintable(error.message()));
    }
    QVERIFY(results_files::readJournal(published.work.folder).empty());
    QCOMPARE(published.work.bytes(collecting::kTakenFile), QByteArray(33, 'a'));
}

void CollectingTest::collectedThroughTheClassFolder() {
    const Published published;
    const QTemporaryDir classFolder;
    FolderTransport transport(classFolder.path());
    transport.claim(ClassOwner{collecting::teacherId(published.work.folder),
                               QStringLiteral("teacher-pc"), QStringLiteral("teacher"),
                               published.publication.id, QDateTime::currentDateTimeUtc()});
    transport.publish(published.publication.id, publication::encode(published.publication));
    const ClassSession honest = published.sit(9);
    ClassSession forged = published.sit(10);
    forged.finished.session.questions[1].right = true;
    forged.finished.statistics[1].outcome = "y";
    transport.send(honest.id, class_session::encode(honest));
    transport.send(forged.id, class_session::encode(forged));

    QCOMPARE(collecting::fetch(transport, 1).size(), 1U);
    const auto fetched = collecting::fetch(transport, 10);
    QCOMPARE(fetched.size(), 2U);
    const auto verdicts = collecting::record(published.work.folder, fetched);
    collecting::settle(transport, verdicts);

    QVERIFY(transport.waitingSessions().empty());
    QCOMPARE(transport.setAsideSessions(), std::vector<QString>{forged.id});
    QCOMPARE(results_files::readJournal(published.work.folder),
             std::vector<JournalRecord>{honest.finished.journal});
    QCOMPARE(collecting::takenIds(published.work.folder), std::set<QString>{honest.id});
}

QTEST_GUILESS_MAIN(CollectingTest)
#include "tst_collecting.moc"
