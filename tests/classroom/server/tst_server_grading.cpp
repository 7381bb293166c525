// SPDX-License-Identifier: GPL-3.0-or-later
// The server grades a session as the program does: a table of sessions run through the
// program's own session code and sent to zachet.submit_session, with the same outcomes (stored
// and told to the station), the same keys and the same grade; zachet.grade_for against
// grading::gradeFor on every count; a session sent twice is stored once; what a station may not
// send is refused.

#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <memory>

#include "class_database.h"
#include "core/cp1251.h"
#include "core/work_folder.h"
#include "fakes.h"
#include "testing/grading.h"
#include "testing/session.h"

namespace {

// A bank question: its answer code and which of its four answers it has (bit k-1: answer k).
struct BankQuestion {
    int answerCode = 0;
    int present = 0b1111;
};

QuestionRecord recordOf(const BankQuestion& question, int number) {
    QuestionRecord record;
    record.question = cp1251::encode(QStringLiteral("Вопрос %1").arg(number));
    std::string* answers[] = {&record.answer1, &record.answer2, &record.answer3, &record.answer4};
    for (int k = 1; k <= 4; ++k) {
        if (question.present & (1 << (k - 1))) {
            *answers[k - 1] = cp1251::encode(QStringLiteral("Ответ %1.%2").arg(number).arg(k));
        }
    }
    record.answerCode = question.answerCode;
    return record;
}

// The question as a teacher's program publishes it: the answer code's answers as bits, and
// whether it names more than one.
QuestionRow rowOf(const QuestionRecord& record) {
    QuestionRow row;
    row.question = cp1251::decode(record.question);
    for (int k = 1; k <= 4; ++k) {
        row.answers[static_cast<std::size_t>(k - 1)] = cp1251::decode(record.answer(k));
    }
    const std::string digits = std::to_string(record.answerCode);
    for (const char digit : digits) {
        if (digit >= '1' && digit <= '4') {
            row.key |= 1 << (digit - '1');
        }
    }
    row.multi = digits.size() > 1;
    row.countable = digits.size() == static_cast<std::size_t>(std::popcount(unsigned(row.key)));
    return row;
}

}  // namespace

class TestServerGrading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theServerGradesAsTheProgram_data();
    void theServerGradesAsTheProgram();
    void aSessionSentTwiceIsStoredOnce();
    void whatAStationMayNotSendIsRefused_data();
    void whatAStationMayNotSendIsRefused();

private:
    QString sessionCount() const;

    std::unique_ptr<PgServer> server_;
    std::unique_ptr<ClassDatabase> school_;
    QTemporaryDir folder_;
};

void TestServerGrading::initTestCase() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    server_ = std::make_unique<PgServer>();
    school_ = std::make_unique<ClassDatabase>(*server_, QStringLiteral("grading"),
                                              QStringList{QStringLiteral("anna")});
    // One publication for the tests of sending: three questions, two asked of each student.
    PublicationRows rows;
    rows.id = QStringLiteral("p-send");
    rows.questionsPerStudent = 2;
    rows.low = {2, 1, 0, 0};
    rows.high = {2, 1, 0, 0};
    rows.questions = {rowOf(recordOf({2, 0b0111}, 1)), rowOf(recordOf({13, 0b1111}, 2)),
                      rowOf(recordOf({1, 0b0011}, 3))};
    publishAs(*school_->teacher(QStringLiteral("anna")), rows);
}

QString TestServerGrading::sessionCount() const {
    return server_->scalar(QStringLiteral("SELECT count(*) || '/' || (SELECT count(*) FROM "
                                          "zachet.session_answers) FROM zachet.sessions"),
                           school_->name());
}

void TestServerGrading::theServerGradesAsTheProgram_data() {
    QTest::addColumn<QList<BankQuestion>>("bank");
    QTest::addColumn<int>("perStudent");
    QTest::addColumn<QStringList>("ranges");  // for 5, 4, 3 and 2
    QTest::addColumn<int>("answered");        // fewer than perStudent: the time ran out
    QTest::addColumn<QList<int>>("chosen");   // what the student picks on each bank question
    QTest::addColumn<QString>("grade");

    const QList<BankQuestion> singles = {{2}, {4}, {1}, {3}, {2}};
    const QStringList plain = {QStringLiteral("5-5"), QStringLiteral("4-4"), QStringLiteral("3-3"),
                               QStringLiteral("0-2")};
    QTest::addRow("all right") << singles << 5 << plain << 5 << QList<int>{2, 8, 1, 4, 2}
                               << QStringLiteral("5");
    QTest::addRow("none right") << singles << 5 << plain << 5 << QList<int>{1, 1, 2, 1, 1}
                                << QStringLiteral("2");
    QTest::addRow("nothing chosen")
        << singles << 5 << plain << 5 << QList<int>{0, 0, 0, 0, 0} << QStringLiteral("2");
    QTest::addRow("ranges with gaps") << singles << 5
                                      << QStringList{QStringLiteral("5-5"), QStringLiteral("3-3"),
                                                     QStringLiteral("1-1"), QStringLiteral("0-0")}
                                      << 5 << QList<int>{2, 8, 1, 4, 1} << QStringLiteral("4");
    QTest::addRow("below every range") << singles << 5
                                       << QStringList{QStringLiteral("5-5"), QStringLiteral("4-4"),
                                                      QStringLiteral("3-3"), QStringLiteral("2-2")}
                                       << 5 << QList<int>{2, 1, 2, 1, 1} << QStringLiteral("2");
    QTest::addRow("overlapping ranges") << singles << 5
                                        << QStringList{QStringLiteral("3-5"), QStringLiteral("2-4"),
                                                       QStringLiteral("1-3"), QStringLiteral("0-2")}
                                        << 5 << QList<int>{2, 8, 1, 1, 1} << QStringLiteral("3");
    QTest::addRow("time-out, all answered right")
        << singles << 5 << plain << 3 << QList<int>{2, 8, 1, 4, 2} << QStringLiteral("3");
    QTest::addRow("time-out before any answer")
        << singles << 5 << plain << 0 << QList<int>{2, 8, 1, 4, 2} << QStringLiteral("2");
    QTest::addRow("all right, whatever the ranges say")
        << singles << 2
        << QStringList{QStringLiteral("3-3"), QStringLiteral("2-2"), QStringLiteral("1-1"),
                       QStringLiteral("0-0")}
        << 2 << QList<int>{2, 8, 1, 4, 2} << QStringLiteral("5");
    const QList<BankQuestion> multi = {{13}, {24}, {1234}, {31}};
    const QStringList ofFour = {QStringLiteral("4-4"), QStringLiteral("3-3"), QStringLiteral("2-2"),
                                QStringLiteral("0-1")};
    QTest::addRow("multi-answer, exact")
        << multi << 4 << ofFour << 4 << QList<int>{5, 10, 15, 5} << QStringLiteral("5");
    QTest::addRow("multi-answer, one short, one over")
        << multi << 4 << ofFour << 4 << QList<int>{1, 11, 15, 5} << QStringLiteral("3");
    QTest::addRow("no right answer") << QList<BankQuestion>{{0}, {0}, {2}} << 3
                                     << QStringList{QStringLiteral("3-3"), QStringLiteral("2-2"),
                                                    QStringLiteral("1-1"), QStringLiteral("0-0")}
                                     << 3 << QList<int>{0, 1, 2} << QStringLiteral("3");
    QTest::addRow("an answer code naming one answer twice")
        << QList<BankQuestion>{{11}, {2}, {3}} << 3
        << QStringList{QStringLiteral("3-3"), QStringLiteral("2-2"), QStringLiteral("1-1"),
                       QStringLiteral("0-0")}
        << 3 << QList<int>{1, 2, 4} << QStringLiteral("4");
    QTest::addRow("an answer code naming an answer twice among others")
        << QList<BankQuestion>{{113}, {2}, {3}} << 3
        << QStringList{QStringLiteral("3-3"), QStringLiteral("2-2"), QStringLiteral("1-1"),
                       QStringLiteral("0-0")}
        << 3 << QList<int>{5, 2, 4} << QStringLiteral("4");
    QTest::addRow("two and three answers")
        << QList<BankQuestion>{{2, 0b0011}, {3, 0b0111}, {4, 0b1011}, {12, 0b0111}, {24, 0b1011}}
        << 5 << plain << 5 << QList<int>{2, 4, 8, 3, 9} << QStringLiteral("4");
}

void TestServerGrading::theServerGradesAsTheProgram() {
    QFETCH(QList<BankQuestion>, bank);
    QFETCH(int, perStudent);
    QFETCH(QStringList, ranges);
    QFETCH(int, answered);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, grade);

    // The program: the session code, a student picking the given answers on screen.
    session::StartPlan plan;
    for (int i = 0; i < bank.size(); ++i) {
        plan.questions.push_back(recordOf(bank[i], i + 1));
    }
    plan.questionsPerStudent = perStudent;
    plan.drawable = static_cast<int>(bank.size());
    for (int i = 0; i < 4; ++i) {
        plan.gradeRanges[static_cast<std::size_t>(i)] = ranges[i].toStdString();
    }
    plan.testName = cp1251::encode(QStringLiteral("Проверка"));
    SessionState state;
    state.studentName = cp1251::encode(QStringLiteral("Петров Пётр"));
    state.sessionDate = "03.01.2027";
    SeededMersenneRandom random(static_cast<unsigned>(qHash(QTest::currentDataTag())));
    session::begin(state, plan, random);
    for (int asked = 0; asked < answered; ++asked) {
        session::prepareCurrentQuestion(state);
        const SessionQuestion* question = session::currentQuestion(state);
        QVERIFY(question);
        const int pick = chosen[state.drawn[static_cast<std::size_t>(asked)] - 1];
        int radio = 0;
        for (int shown = 1; shown <= 4; ++shown) {
            const int bankAnswer = question->bankNumbers[static_cast<std::size_t>(shown - 1)];
            if (bankAnswer >= 1 && (pick & (1 << (bankAnswer - 1)))) {
                session::setTicked(state, shown, true);
                radio = shown;
            }
        }
        session::answer(state, radio);
    }
    session::timeOut(state);
    FixedCalendar calendar;
    FinishedSession finished;
    const session::FinishSteps steps{[] {}, [] {}, [](const std::string&) {},
                                     [&finished](const FinishedSession& f) { finished = f; }};
    QVERIFY(session::finish(state, WorkFolder(folder_.path()), calendar, steps) !=
            session::FinishResult::AlreadyFinished);
    QCOMPARE(QString::fromStdString(state.gradeText), grade);

    // The server: the same bank published, the same choices sent.
    const QString id = QStringLiteral("p-%1").arg(qHash(QTest::currentDataTag()));
    PublicationRows rows;
    rows.id = id;
    rows.questionsPerStudent = perStudent;
    const auto parsed = grading::parseGradeRanges(plan.gradeRanges);
    rows.low.clear();
    rows.high.clear();
    for (const grading::GradeRange& range : parsed) {
        rows.low.push_back(range.low);
        rows.high.push_back(range.high);
    }
    for (const QuestionRecord& record : plan.questions) {
        rows.questions.push_back(rowOf(record));
    }
    const auto teacher = school_->teacher(QStringLiteral("anna"));
    publishAs(*teacher, rows);
    SubmittedSession sent;
    sent.publicationId = id;
    sent.bankNumbers = finished.bankNumbers;
    std::vector<int> keys;
    QString outcomes;
    for (const AskedQuestion& asked : finished.session.questions) {
        sent.chosen.push_back(asked.chosen);
        keys.push_back(asked.key);
        outcomes += asked.right ? u'y' : u'n';
    }
    QCOMPARE(static_cast<int>(sent.bankNumbers.size()), answered);
    const PgResult verdict = submit(*school_->student(), id, sent);
    QCOMPARE(verdict.text(0, 0), grade);
    QCOMPARE(verdict.integers(0, 1), keys);
    // What the station is told was counted right is what the server counted: a question whose
    // code names an answer twice is never right, though its chosen answers match the key.
    QString told;
    for (const int right : verdict.integers(0, 2)) {
        told += right ? u'y' : u'n';
    }
    QCOMPARE(told, outcomes);
    const PgResult stored = teacher->exec(
        QStringLiteral("SELECT coalesce(string_agg(CASE WHEN \"right\" THEN 'y' ELSE 'n' END, '' "
                       "ORDER BY position), ''), (SELECT right_count FROM zachet.sessions WHERE "
                       "id = $1) FROM zachet.session_answers WHERE session_id = $1"),
        {id});
    QCOMPARE(stored.text(0, 0), outcomes);
    QCOMPARE(stored.integer(0, 1), state.rightCount);

    // zachet.grade_for against grading::gradeFor for every count of right answers.
    for (int right = 0; right <= perStudent; ++right) {
        const PgResult graded =
            teacher->exec(QStringLiteral("SELECT zachet.grade_for($1, $2, $3::int[], $4::int[])"),
                          {right, perStudent, rows.low, rows.high});
        QCOMPARE(graded.text(0, 0),
                 QString::fromStdString(grading::gradeFor(right, perStudent, parsed)));
    }
}

// A resend, whatever it says, returns the verdict on the session first stored.
void TestServerGrading::aSessionSentTwiceIsStoredOnce() {
    const QString before = sessionCount();
    SubmittedSession session;
    session.publicationId = QStringLiteral("p-send");
    session.bankNumbers = {2, 1};
    session.chosen = {5, 1};
    const auto station = school_->student();
    const PgResult first = submit(*station, QStringLiteral("s-twice"), session);
    QCOMPARE(first.text(0, 0), QStringLiteral("4"));
    QCOMPARE(first.integers(0, 1), (std::vector<int>{5, 2}));
    session.chosen = {5, 2};
    const PgResult again = submit(*school_->student(), QStringLiteral("s-twice"), session);
    QCOMPARE(again.text(0, 0), QStringLiteral("4"));
    QCOMPARE(again.integers(0, 1), (std::vector<int>{5, 2}));
    const QStringList counts = before.split(u'/');
    QCOMPARE(sessionCount(),
             QStringLiteral("%1/%2").arg(counts[0].toInt() + 1).arg(counts[1].toInt() + 2));
}

void TestServerGrading::whatAStationMayNotSendIsRefused_data() {
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("publication");
    QTest::addColumn<QList<int>>("bankNumbers");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("named");  // what the message names

    const QString p = QStringLiteral("p-send");
    const QString name = QStringLiteral("Сидоров");
    QTest::addRow("unknown publication")
        << "s-r1"
        << "p-none" << QList<int>{1} << QList<int>{2} << name << QStringLiteral("p-none");
    QTest::addRow("a question twice")
        << "s-r2" << p << QList<int>{1, 1} << QList<int>{2, 2} << name << QStringLiteral("дважды");
    QTest::addRow("a question the publication lacks")
        << "s-r3" << p << QList<int>{1, 9} << QList<int>{2, 1} << name
        << QStringLiteral("вопроса 9");
    QTest::addRow("an answer the question lacks")
        << "s-r4" << p << QList<int>{1, 3} << QList<int>{2, 4} << name
        << QStringLiteral("вопросе 3");
    QTest::addRow("bits past four answers")
        << "s-r5" << p << QList<int>{2} << QList<int>{16} << name << QStringLiteral("вопросе 2");
    QTest::addRow("negative bits")
        << "s-r6" << p << QList<int>{2} << QList<int>{-1} << name << QStringLiteral("вопросе 2");
    QTest::addRow("more answers than asked")
        << "s-r7" << p << QList<int>{1, 2, 3} << QList<int>{2, 5, 1} << name
        << QStringLiteral("3 вопросов");
    QTest::addRow("choices and questions differ")
        << "s-r8" << p << QList<int>{1, 2} << QList<int>{2} << name
        << QStringLiteral("ответов не столько");
    QTest::addRow("a name over 50 characters") << "s-r9" << p << QList<int>{1} << QList<int>{2}
                                               << QString(51, u'Я') << QStringLiteral("длиннее");
    QTest::addRow("a session id that is no id")
        << "S/1" << p << QList<int>{1} << QList<int>{2} << name << QStringLiteral("номер сеанса");
}

// A refused session is not stored, nor any of its answers.
void TestServerGrading::whatAStationMayNotSendIsRefused() {
    QFETCH(QString, sessionId);
    QFETCH(QString, publication);
    QFETCH(QList<int>, bankNumbers);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, student);
    QFETCH(QString, named);
    const QString before = sessionCount();
    SubmittedSession session;
    session.publicationId = publication;
    session.student = student;
    session.bankNumbers.assign(bankNumbers.begin(), bankNumbers.end());
    session.chosen.assign(chosen.begin(), chosen.end());
    try {
        submit(*school_->student(), sessionId, session);
        QFAIL("the session was taken");
    } catch (const ServerError& error) {
        QCOMPARE(error.sqlState(), QStringLiteral("22023"));
        QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    }
    QCOMPARE(sessionCount(), before);
}

QTEST_GUILESS_MAIN(TestServerGrading)
#include "tst_server_grading.moc"
