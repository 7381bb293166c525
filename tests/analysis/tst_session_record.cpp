// SPDX-License-Identifier: GPL-3.0-or-later
// The session record of sessions.dat: its byte layout, the round trip, what counts as damaged,
// the record a real session leaves, and its place in the recording of a finished session.

#include <QtTest>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "fakes.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "testing/session_record.h"
#include "work_fixture.h"

namespace {

// The tests work at two levels. Records built by hand are encoded and checked byte by byte,
// decoded, or damaged in one place; whole sessions are played by Student through checkStart,
// begin, the answers and finish, after which the files in the working folder are read back.
// Choices and keys are bit masks in which bit 0 stands for bank answer 1, so 6 means answers 2 and
// 3. A question built here is right when both masks are equal.
AskedQuestion asked(const std::string& text, unsigned char chosen, unsigned char key) {
    AskedQuestion question;
    question.question = text;
    question.answers = {text + " a", text + " b", text + " c", text + " d"};
    question.chosen = chosen;
    question.key = key;
    question.right = chosen == key;
    return question;
}

// Questions alternate between choice 1, right, and choice 6, wrong, against the key 1, so a record
// of 3 has 2 right. The argument sets both the number per student and the number asked.
SessionRecord sampleRecord(int questions) {
    SessionRecord record;
    record.date = "22.12.2026";
    record.studentName = "Pupil";
    record.testName = "Test";
    record.grade = "4";
    record.questionsPerStudent = questions;
    for (int i = 0; i < questions; ++i) {
        record.questions.push_back(asked("Q" + std::to_string(i), i % 2 == 0 ? 1 : 6, 1));
    }
    return record;
}

// The field offset is that of the length byte; the characters follow it.
std::string text(const QByteArray& bytes, int field, std::size_t maxLength) {
    return short_string::read(bytes.constData() + field, maxLength);
}

// Gives an empty string when nothing is thrown, so a comparison with an expected message then
// fails. Exceptions of other types pass through.
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.message();
    }
    return {};
}

// A working folder ready for sessions of two of the questions 1..3 (codes 1, 24, 3).
void layTest(const TempWork& work) {
    work.writeQuestions(sampleQuestions({1, 24, 3}));
    // The bank takes seven lines a question, 21 for the three.
    question_bank::writeLineCount(work.folder, 3 * 7);
    // Two questions per student. One right answer falls into the range 1-1, which gives the grade
    // 4 expected of the real session below.
    settings_files::saveTestSettings(work.folder, {"2", "2-2", "1-1", "0-0", "0-0"});
    // The record of a session is later expected to carry the second of these names.
    work.writeActiveTestNames({"Old test", "Химия"});
}

// One student through a session from checkStart to the finish: answers `answering` questions,
// choosing for each the bank answers (digits 1..4) that choose() names for it, whatever order
// they are shown in, and lets the time run out on the rest.
struct Student {
    using Choice = std::function<std::string(const QuestionRecord& question)>;

    explicit Student(const TempWork& folder) : work(folder) {}

    void sit(int answering, const Choice& choose) {
        const session::StartCheck check = session::checkStart(work.folder);
        state.studentName = "Ivanov";
        state.sessionDate = "22.12.2026";
        session::begin(state, check.plan, random);
        for (int k = 0; k < answering; ++k) {
            session::prepareCurrentQuestion(state);
            const SessionQuestion* shown = session::currentQuestion(state);
            const QuestionRecord& source = *std::find_if(
                check.plan.questions.begin(), check.plan.questions.end(),
                [&](const QuestionRecord& q) { return q.question == shown->question; });
            int radio = 0;
            for (const char digit : choose(source)) {
                const std::string& wanted = source.answer(digit - '0');
                const auto at = std::find(shown->answers.begin(), shown->answers.end(), wanted);
                radio = static_cast<int>(at - shown->answers.begin()) + 1;
                session::setTicked(state, radio, true);
            }
            session::answer(state, radio);
            asked.push_back(source);
        }
        if (session::currentQuestion(state) != nullptr) {
            session::timeOut(state);
        }
        session::finish(state, work.folder, calendar, {[] {}, [] {}, [](const std::string&) {}, {}});
    }

    const TempWork& work;
    SessionState state;
    // A fixed seed makes the drawn questions and the shuffling the same on each run.
    SeededMersenneRandom random{17};
    FixedCalendar calendar;
    std::vector<QuestionRecord> asked;
};

}  // namespace

class SessionRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutIsAsDocumented();
    void roundTripKeepsEveryField_data();
    void roundTripKeepsEveryField();
    void damagedBytesAreRefused_data();
    void damagedBytesAreRefused();
    void realSessionRecordsBankAnswers();
    void finishWritesAllThreeFiles();
    void damagedSessionsFileStopsTheStart_data();
    void damagedSessionsFileStopsTheStart();
    void damagedSessionsFileAtFinishRecordsNothing();
    void scanCountsDamagedRecords();
};

// The offsets the README gives; the record must stay readable by what was written before.
void SessionRecordTest::layoutIsAsDocumented() {
    // The head takes 329 bytes and 30 question slots of 1283 bytes follow: 329 + 38490 = 38819.
    // The length is the same however many questions were asked.
    QCOMPARE(SessionRecord::kSize, 38819);
    SessionRecord record = sampleRecord(2);
    record.questions[1].chosen = 0x0A;
    record.questions[1].key = 0x0A;
    record.questions[1].right = true;
    const QByteArray bytes = record.encode();
    QCOMPARE(bytes.size(), 38819);
    QCOMPARE(bytes[0], char(1));
    // Each text field takes its length byte and its full maximum, whatever it holds: the date ends
    // at 1 + 16 = 17, the name at 17 + 51 = 68, the test at 68 + 256 = 324 and the grade at 324 +
    // 3 = 327.
    QCOMPARE(text(bytes, 1, 15), std::string("22.12.2026"));
    QCOMPARE(text(bytes, 17, 50), std::string("Pupil"));
    QCOMPARE(text(bytes, 68, 255), std::string("Test"));
    QCOMPARE(text(bytes, 324, 2), std::string("4"));
    // Questions per student at 327, questions asked at 328. They are equal here but differ when
    // time runs out.
    QCOMPARE(bytes[327], char(2));
    QCOMPARE(bytes[328], char(2));
    // A slot is five texts of 256 bytes and then one byte each for choice, key and outcome, 1283
    // in all. The second slot is used so that the slot length is checked too.
    const int second = 329 + 1283;
    QCOMPARE(text(bytes, second, 255), std::string("Q1"));
    QCOMPARE(text(bytes, second + 256, 255), std::string("Q1 a"));
    QCOMPARE(text(bytes, second + 256 + 3 * 256, 255), std::string("Q1 d"));
    // 0x0A has bits 1 and 3 set, that is bank answers 2 and 4.
    QCOMPARE(bytes[second + 1280], char(0x0A));
    QCOMPARE(bytes[second + 1281], char(0x0A));
    QCOMPARE(bytes[second + 1282], char(1));
    // Unused slots are zeros.
    QCOMPARE(bytes.mid(329 + 2 * 1283), QByteArray(28 * 1283, '\0'));
}

void SessionRecordTest::roundTripKeepsEveryField_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("longest");
    QTest::addRow("no question answered") << 0 << false;
    QTest::addRow("one") << 1 << false;
    // Thirty is the number of slots a record has, so this row fills it completely.
    QTest::addRow("thirty, every text at its longest") << 30 << true;
}

void SessionRecordTest::roundTripKeepsEveryField() {
    QFETCH(int, questions);
    QFETCH(bool, longest);
    SessionRecord record = sampleRecord(questions);
    if (longest) {
        record.date = std::string(15, 'd');
        record.studentName = std::string(50, '\xC6');  // CP1251 bytes above 127
        record.testName = std::string(255, 't');
        record.grade = "5";
        for (AskedQuestion& question : record.questions) {
            question.question = std::string(255, '\xFF');
            question.answers = {std::string(255, 'a'), std::string(255, 'b'), std::string(255, 'c'),
                                std::string(255, 'd')};
            // The outcomes stay as sampleRecord set them, though the choice no longer equals the
            // key. The comparison below therefore holds only if decode takes the stored outcome
            // instead of working it out again.
            question.chosen = 0x0F;
        }
    }
    const QByteArray bytes = record.encode();
    QVERIFY(SessionRecord::isWhole(bytes.constData()));
    QVERIFY(SessionRecord::decode(bytes.constData()) == record);
    // The view is made from the same bytes and must agree with the decoded record on the number
    // asked and the number right, 15 of 30 in the longest row.
    const SessionRecord::View view = SessionRecord::view(bytes.constData());
    QCOMPARE(view.asked, questions);
    int right = 0;
    for (const AskedQuestion& question : record.questions) {
        right += question.right ? 1 : 0;
    }
    QCOMPARE(view.rightCount(), right);
}

// Each row changes one byte of a whole record of three questions, to a value just outside what its
// field allows.
void SessionRecordTest::damagedBytesAreRefused_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    const int slot = SessionRecord::kQuestionsField;
    QTest::addRow("no mark") << 0 << 0;
    // The record has 3 questions per student, so 4 asked is one too many.
    QTest::addRow("more asked than per student") << 328 << 4;
    QTest::addRow("more per student than a student can get") << 327 << 31;
    // This byte is the length of the date, whose field holds 15 characters.
    QTest::addRow("date longer than its field") << 1 << 16;
    QTest::addRow("grade longer than its field") << 324 << 3;
    QTest::addRow("a fifth answer chosen") << slot + 1280 << 0x10;
    // 0x11 keeps the valid bit of answer 1 and adds bit 4, so the key is refused for the extra bit
    // and not for lacking a right answer.
    QTest::addRow("a fifth answer right") << slot + 1281 << 0x11;
    QTest::addRow("outcome neither 0 nor 1") << slot + 1282 << 2;
}

void SessionRecordTest::damagedBytesAreRefused() {
    QFETCH(int, offset);
    QFETCH(int, value);
    QByteArray bytes = sampleRecord(3).encode();
    // The record must be whole beforehand, or the refusal below would not prove that the changed
    // byte caused it.
    QVERIFY(SessionRecord::isWhole(bytes.constData()));
    bytes[offset] = static_cast<char>(value);
    QVERIFY(!SessionRecord::isWhole(bytes.constData()));
}

// Questions 1 (code 1), 2 (code 24) and 3 (code 3), two asked; answers are shuffled, yet the
// record keeps them, the choice and the key in the bank's order. The first question is answered
// with bank answer 4 (right for none of them), the second with its key.
void SessionRecordTest::realSessionRecordsBankAnswers() {
    TempWork work;
    layTest(work);
    QVERIFY(!QFile::exists(work.file(results_files::kSessionsFile)));
    Student student(work);
    // asked is still empty while the first question is being answered, which picks out that
    // question. Later ones get the digits of their own key.
    student.sit(2, [&](const QuestionRecord& question) {
        return student.asked.empty() ? std::string("4") : std::to_string(question.answerCode);
    });

    const std::vector<SessionRecord> records = results_files::readSessions(work.folder);
    QCOMPARE(records.size(), std::size_t{1});
    const SessionRecord& record = records[0];
    QCOMPARE(record.date, std::string("22.12.2026"));
    QCOMPARE(record.studentName, std::string("Ivanov"));
    QCOMPARE(record.testName, std::string("Химия"));
    QCOMPARE(record.grade, std::string("4"));  // one right of two
    QCOMPARE(record.questionsPerStudent, 2);
    QCOMPARE(record.questions.size(), std::size_t{2});
    // Statistics hold one record per question answered, in the same order, so the two files can be
    // compared index by index.
    const std::vector<StatisticsRecord> statistics = results_files::readStatistics(work.folder);
    QCOMPARE(statistics.size(), std::size_t{2});
    for (std::size_t i = 0; i < 2; ++i) {
        const QuestionRecord& bank = student.asked[i];
        const AskedQuestion& q = record.questions[i];
        QCOMPARE(q.question, bank.question);
        // The answers must stand as in the bank, whatever order the student saw them in.
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(q.answers[static_cast<std::size_t>(k - 1)], bank.answer(k));
        }
        // Builds the expected mask from the digits of the code: 24 sets bits 1 and 3, giving 0x0A.
        unsigned key = 0;
        for (const char digit : std::to_string(bank.answerCode)) {
            key |= 1U << (digit - '1');
        }
        QCOMPARE(unsigned{q.key}, key);
        QCOMPARE(q.right, statistics[i].outcome == "y");
    }
    // Bank answer 4 is bit 3.
    QCOMPARE(unsigned{record.questions[0].chosen}, 0x08U);
    QVERIFY(!record.questions[0].right);
    QCOMPARE(unsigned{record.questions[1].chosen}, unsigned{record.questions[1].key});
    QVERIFY(record.questions[1].right);
}

// Each file gains exactly its session's records, a missing sessions.dat is created, and a time-out
// records only the questions answered.
void SessionRecordTest::finishWritesAllThreeFiles() {
    TempWork work;
    layTest(work);
    Student first(work);
    first.sit(2, [](const QuestionRecord&) { return std::string("1"); });
    Student timedOut(work);
    timedOut.sit(1, [](const QuestionRecord&) { return std::string("2"); });
    // Statistics grow by one record per answered question, 2 + 1 = 3, while the journal and the
    // sessions file grow by one per session.
    QCOMPARE(results_files::readStatistics(work.folder).size(), std::size_t{3});
    QCOMPARE(results_files::readJournal(work.folder).size(), std::size_t{2});
    const std::vector<SessionRecord> sessions = results_files::readSessions(work.folder);
    QCOMPARE(sessions.size(), std::size_t{2});
    QCOMPARE(sessions[0].questions.size(), std::size_t{2});
    QCOMPARE(sessions[1].questions.size(), std::size_t{1});
    // The planned number stays 2 although only one question was answered, so the record still
    // shows that the session was cut short.
    QCOMPARE(sessions[1].questionsPerStudent, 2);
    QCOMPARE(unsigned{sessions[1].questions[0].chosen}, 0x02U);
    QCOMPARE(work.bytes(results_files::kSessionsFile).size(), 2 * SessionRecord::kSize);
}

void SessionRecordTest::damagedSessionsFileStopsTheStart_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    // The text appended in the test is ten bytes long: 38819 + 10 = 38829.
    QTest::addRow("cut short") << false
                               << QStringLiteral(
                                      "его длина (38829 байт) не кратна длине записи "
                                      "(38819 байт)");
    QTest::addRow("a folder") << true << QStringLiteral("это не файл");
}

// The teacher is told what is wrong and what to do; the file keeps every byte, the session
// does not begin.
void SessionRecordTest::damagedSessionsFileStopsTheStart() {
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    TempWork work;
    layTest(work);
    const QByteArray damaged = sampleRecord(2).encode() + "ten bytes!";
    if (folder) {
        QVERIFY(QDir(work.folder.path()).mkdir(results_files::kSessionsFile));
    } else {
        work.writeBytes(results_files::kSessionsFile, damaged);
    }
    // The refusal comes from checkStart, before begin is called, so no student can start a test
    // whose result could not be stored.
    const QString message = messageOf([&] { session::checkStart(work.folder); });
    QCOMPARE(message, QStringLiteral("Файл sessions.dat повреждён: %1.\nПереименуйте его или "
                                     "перенесите из рабочей папки, и при следующем тестировании "
                                     "будет начат новый файл.")
                          .arg(reason));
    if (!folder) {
        QCOMPARE(work.bytes(results_files::kSessionsFile), damaged);
    }
}

// sessions.dat damaged while a student sat the test: the statistics and the journal lose the
// session again, so that the three files agree.
void SessionRecordTest::damagedSessionsFileAtFinishRecordsNothing() {
    TempWork work;
    layTest(work);
    Student first(work);
    first.sit(2, [](const QuestionRecord&) { return std::string("1"); });
    const QByteArray statistics = work.bytes(results_files::kStatisticsFile);
    const QByteArray journal = work.bytes(results_files::kJournalFile);
    const QByteArray damaged = work.bytes(results_files::kSessionsFile) + "xyz";

    Student second(work);
    const session::StartCheck check = session::checkStart(work.folder);
    second.state.studentName = "Petrov";
    session::begin(second.state, check.plan, second.random);
    session::timeOut(second.state);
    work.writeBytes(results_files::kSessionsFile, damaged);
    const QString message = messageOf([&] {
        session::finish(second.state, work.folder, second.calendar,
                        {[] {}, [] {}, [](const std::string&) {}, {}});
    });
    QVERIFY2(message.startsWith(QStringLiteral("Файл sessions.dat повреждён: ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\nРезультат этого тестирования не записан.")),
             qPrintable(message));
    QCOMPARE(work.bytes(results_files::kStatisticsFile), statistics);
    QCOMPARE(work.bytes(results_files::kJournalFile), journal);
    QCOMPARE(work.bytes(results_files::kSessionsFile), damaged);
}

// Damaged records and a fragment at the end are reported by number; the whole ones are read.
void SessionRecordTest::scanCountsDamagedRecords() {
    TempWork work;
    QByteArray broken = sampleRecord(1).encode();
    // The mark must be 1; another value makes the record unreadable while its length stays right.
    broken[0] = 'x';
    work.writeBytes(results_files::kSessionsFile,
                    sampleRecord(1).encode() + broken + sampleRecord(3).encode() + "frag");
    std::vector<int> asked;
    std::vector<qint64> damaged;
    // Damage does not stop the scan: numbers count from 1 over whole and damaged records alike, so
    // the tail is number 4. The question counts 1 and 3 show which records were read.
    results_files::scanSessions(
        work.folder, [&](const SessionRecord::View& record) { asked.push_back(record.asked); },
        [&](qint64 number) { damaged.push_back(number); });
    QCOMPARE(asked, (std::vector<int>{1, 3}));
    QCOMPARE(damaged, (std::vector<qint64>{2, 4}));
    // readSessions is the strict counterpart: it throws at the first damaged record, number 2,
    // instead of passing over it.
    QCOMPARE(messageOf([&] { results_files::readSessions(work.folder); }),
             QStringLiteral("Файл sessions.dat повреждён: запись 2 не читается.\nПереименуйте его "
                            "или перенесите из рабочей папки, и при следующем тестировании будет "
                            "начат новый файл."));

    // An old working folder has no sessions.dat: no records, and nothing is created.
    TempWork old;
    // QFAIL inside a lambda leaves only the lambda, but the failure is recorded and the test still
    // fails.
    results_files::scanSessions(
        old.folder, [](const SessionRecord::View&) { QFAIL("a record in a missing file"); },
        [](qint64) { QFAIL("damage in a missing file"); });
    QVERIFY(!QFile::exists(old.file(results_files::kSessionsFile)));
}

// Sessions run here without any widgets, so a core application is enough.
QTEST_GUILESS_MAIN(SessionRecordTest)
#include "tst_session_record.moc"
