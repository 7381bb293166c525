// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the working folder against a disk that fills up part-way through the write:
// the message names the file and the reason, and no file loses what it held.

#include <QTextDocument>
#include <QtTest>
#include <functional>
#include <map>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "fakes.h"
#include "file_size_limit.h"
#include "paper/document_files.h"
#include "password/password_store.h"
#include "results/results_backup.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "topics/active_test.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"
#include "work_fixture.h"

namespace {

using Snapshot = std::map<QString, QByteArray>;

// Reads the listed files whole, keyed by name, so that the folder before and after a write can be
// compared file by file. The bytes are held in the map and do not follow later changes on disk.
Snapshot snapshot(const TempWork& work) {
    Snapshot files;
    for (const QString& name : QDir(work.folder.path()).entryList(QDir::Files)) {
        files[name] = work.bytes(name);
    }
    return files;
}

// Makes a block of count records that all consist of one fill character. Only the size has to be
// right, since the rows use it to place the end of a file. The count is widened before multiplying
// so that the product is not computed in int.
QByteArray records(int count, int size, char fill) {
    return QByteArray(qsizetype{count} * size, fill);
}

// A finished session of two questions, both answered with the first answer.
void finishSession(const WorkFolder& folder) {
    session::StartPlan plan;
    plan.questions = sampleQuestions({1, 2});
    plan.questionsPerStudent = 2;
    plan.gradeRanges = {"2-2", "1-1", "0-0", "0-0"};
    plan.drawable = 2;
    SessionState state;
    state.studentName = "Pupil";
    state.sessionDate = "22.12.2026";
    ScriptedRandom random;
    FixedCalendar calendar;
    session::begin(state, plan, random);
    for (int k = 0; k < 2; ++k) {
        session::prepareCurrentQuestion(state);
        session::answer(state, 1);
    }
    session::finish(state, folder, calendar, {[] {}, [] {}, [](const std::string&) {}, {}});
}

// One row of the table: a way to fill the folder, a limit, and the write that must fail under it.
// The test calls setUp, limit and write in that order, so a limit may depend on the files just
// laid. It has to leave room for everything that must succeed before the named file fails, and too
// little for that file.
struct Writer {
    const char* name;
    // Lays the files the writer works on; runs without a limit.
    std::function<void(TempWork&)> setUp;
    // The file size limit that stops the write part-way.
    std::function<rlim_t(const TempWork&)> limit;
    // Expected to throw a RunTimeError. If it returns normally, the message stays empty and the
    // row fails.
    std::function<void(TempWork&)> write;
    QString failedFile;  // named by the message
    QString addendum;    // what the message says after the reason, if anything
};

// The topic functions take the name as CP1251 bytes. Set-up and write both use this one, so they
// mean the same topic.
std::string topicName() {
    return cp1251::encode(QStringLiteral("Тема"));
}

// Writes a bank of the given number of questions and stores it as a new topic, so that bank and
// topic file both hold that many. Rows that need the two to differ write the bank again
// afterwards. Adding a topic of two to the bank of two needs four records, one more than that
// row's limit.
void enterTopic(TempWork& work, int questions) {
    work.writeQuestionCount(questions);
    topic_library::enterNewTopic(work.folder, topicName());
}

// The rows that use this enter a single topic, which is expected to get number 1 and the file name
// made from it.
QString firstTopicFile() {
    return QString::fromLatin1(topic_list::topicFileName(1));
}

// The size at the moment of the call, which is after setUp. A file that does not exist counts as 0
// bytes.
rlim_t sizeOf(const TempWork& work, const QString& name) {
    return static_cast<rlim_t>(QFileInfo(work.file(name)).size());
}

// Built on the first call and then kept, so the index handed out by the data slot still finds the
// same row in the test slot. The lambdas capture nothing, and each row works only on the folder
// passed to it.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"topic list append",
         [](TempWork&) {},
         [](const TempWork& w) {
             // Half a record beyond the present end, so the append breaks off inside the new
             // record and leaves a fragment unless it is taken back.
             return sizeOf(w, topic_list::kListFile) + TopicRecord::kSize / 2;
         },
         [](TempWork& w) {
             topic_list::append(w.folder, {"extra", "dannye9.dat", 9});
         },
         topic_list::kListFile,
         {}},
        {"topic list rewrite after a deletion",
         [](TempWork& w) {
             // Three entries, so that two remain once t1 is deleted. They need two records where
             // the limit allows one, and the old list must survive with all three.
             for (int n = 1; n <= 3; ++n) {
                 topic_list::append(w.folder,
                                    {"t" + std::to_string(n), topic_list::topicFileName(n), n});
             }
         },
         [](const TempWork&) { return rlim_t{TopicRecord::kSize}; },
         [](TempWork& w) { topic_library::deleteTopic(w.folder, "t1", "other", {}); },
         topic_list::kListFile,
         {}},
        {"active test",
         [](TempWork& w) { w.writeActiveTestNames({"old"}); },
         [](const TempWork&) { return rlim_t{100}; },
         [](TempWork& w) { active_test::writeName(w.folder, "new"); },
         QStringLiteral("fat.dat"),
         {}},
        {"topic entry copies the bank",
         [](TempWork& w) { w.writeQuestionCount(3); },
         [](const TempWork&) { return rlim_t{2 * QuestionRecord::kSize}; },
         [](TempWork& w) { topic_library::enterNewTopic(w.folder, topicName()); },
         firstTopicFile(),
         {}},
        {"topic correction written back",
         [](TempWork& w) {
             // The topic file holds one question and the bank then gets three. Writing the bank
             // back stops at the third record, and the topic file must keep its single one.
             enterTopic(w, 1);
             w.writeQuestionCount(3);
         },
         [](const TempWork&) { return rlim_t{2 * QuestionRecord::kSize}; },
         [](TempWork& w) { topic_library::writeBackCorrection(w.folder, topicName()); },
         firstTopicFile(),
         {}},
        {"topic chosen as the active test",
         [](TempWork& w) {
             // The reverse of the correction row: the topic holds three questions and the bank
             // one, so the copy into the bank is the one that runs out of room.
             enterTopic(w, 3);
             w.writeQuestionCount(1);
         },
         [](const TempWork&) { return rlim_t{2 * QuestionRecord::kSize}; },
         [](TempWork& w) { topic_library::chooseTopic(w.folder, topicName()); },
         question_bank::kBankFile,
         {}},
        {"topic added to the active test",
         [](TempWork& w) { enterTopic(w, 2); },
         [](const TempWork&) { return rlim_t{3 * QuestionRecord::kSize}; },
         [](TempWork& w) { topic_library::addToActive(w.folder, topicName()); },
         question_bank::kBankFile,
         {}},
        {"test settings",
         [](TempWork&) {},
         [](const TempWork&) { return rlim_t{1}; },
         [](TempWork& w) {
             // A limit of one byte is enough to stop a small file like this, and the same is used
             // for the time settings and the password.
             settings_files::saveTestSettings(w.folder, {"7", "7-7", "5-6", "3-4", "0-2"});
         },
         QStringLiteral("fn.dat"),
         {}},
        {"time settings",
         [](TempWork&) {},
         [](const TempWork&) { return rlim_t{1}; },
         [](TempWork& w) {
             settings_files::saveTimeSettings(w.folder, {25, true, true, true});
         },
         QStringLiteral("timdat.dat"),
         {}},
        {"password",
         [](TempWork&) {},
         [](const TempWork&) { return rlim_t{1}; },
         [](TempWork& w) {
             // A record of the full size with the marker in its first byte; the rest is filler,
             // because only the write is tested and the record is never checked as a password.
             QByteArray record(password_store::kRecordSize, '\x5A');
             record[0] = static_cast<char>(password_store::kHashedMarker);
             password_store::writeRecord(w.folder, record);
         },
         QStringLiteral("par.dat"),
         {}},
        {"statistics of a session",
         [](TempWork& w) {
             // Three whole records and a four-byte fragment. The session adds two records, one for
             // each answer: the first would end at four records and fits, the second breaks off
             // ten bytes later. Both must go again, and the fragment with them.
             w.writeBytes(results_files::kStatisticsFile,
                          records(3, StatisticsRecord::kSize, 's') + "frag");
         },
         [](const TempWork&) { return rlim_t{4 * StatisticsRecord::kSize + 10}; },
         [](TempWork& w) { finishSession(w.folder); }, results_files::kStatisticsFile,
         QStringLiteral("\nРезультат этого тестирования не записан.")},
        {"journal line of a session",
         [](TempWork& w) {
             // The journal is the larger file, so that the statistics fit under the limit.
             w.writeBytes(results_files::kJournalFile, records(20, JournalRecord::kSize, 'j'));
             // With their two new records the statistics would reach three and stay under the
             // limit. When the journal line fails they must still be back at the one whole record,
             // or the files would disagree about the session.
             w.writeBytes(results_files::kStatisticsFile,
                          records(1, StatisticsRecord::kSize, 's') + "frag");
         },
         [](const TempWork&) { return rlim_t{20 * JournalRecord::kSize + 30}; },
         [](TempWork& w) { finishSession(w.folder); }, results_files::kJournalFile,
         QStringLiteral("\nРезультат этого тестирования не записан.")},
        {"session record of a session",
         [](TempWork& w) {
             w.writeBytes(results_files::kStatisticsFile,
                          records(3, StatisticsRecord::kSize, 's') + "frag");
             w.writeBytes(results_files::kJournalFile, records(20, JournalRecord::kSize, 'j'));
             // An existing session record of full size. The sessions file is not among those cut
             // to whole records below, so it must come out byte for byte the same.
             SessionRecord earlier;
             earlier.studentName = "Earlier";
             w.writeBytes(results_files::kSessionsFile, earlier.encode());
         },
         // Room for the statistics and the journal line, not for a second session record.
         [](const TempWork&) { return rlim_t{SessionRecord::kSize + 1000}; },
         [](TempWork& w) { finishSession(w.folder); }, results_files::kSessionsFile,
         QStringLiteral("\nРезультат этого тестирования не записан.")},
        {"first session record of an old folder",
         [](TempWork& w) {
             // No sessions file is laid here, and half a record is all the limit allows. The
             // failed write must not leave a new, partly filled one behind.
             w.writeBytes(results_files::kStatisticsFile, records(2, StatisticsRecord::kSize, 's'));
         },
         [](const TempWork&) { return rlim_t{SessionRecord::kSize / 2}; },
         [](TempWork& w) { finishSession(w.folder); }, results_files::kSessionsFile,
         QStringLiteral("\nРезультат этого тестирования не записан.")},
        {"dated copy kept when clearing",
         [](TempWork& w) {
             // The copy needs twenty records and gets room for ten. The journal may be emptied
             // only after its copy is complete, so here it must keep all twenty, and the partial
             // copy must be gone.
             w.writeBytes(results_files::kJournalFile, records(20, JournalRecord::kSize, 'j'));
         },
         [](const TempWork&) { return rlim_t{10 * JournalRecord::kSize}; },
         [](TempWork& w) {
             results_backup::keepCopyAndEmpty(w.folder, results_files::kJournalFile,
                                              QStringLiteral("ocenka2-2026-12-22.dat"));
         },
         QStringLiteral("ocenka2-2026-12-22.dat"), QStringLiteral("\nФайл ocenka2.dat не очищен.")},
        {"editor document",
         [](TempWork& w) { w.writeBytes(QStringLiteral("variant.rtf"), "{\\rtf1 old}"); },
         [](const TempWork&) { return rlim_t{64}; },
         [](TempWork& w) {
             // Two thousand characters are far more than 64 bytes however they are encoded. The
             // short old document has to stay as it was.
             QTextDocument document;
             document.setPlainText(QString(2000, QLatin1Char('x')));
             document_files::saveDocument(document, w.file(QStringLiteral("variant.rtf")));
         },
         QStringLiteral("variant.rtf"),
         {}},
    };
    return table;
}

}  // namespace

// Runs each row of writers() in a fresh folder: lay the files, take a snapshot, write under the
// limit, take a second snapshot. The message is compared first, then the two snapshots, so a row
// passes only if the failure was both reported and undone.
class FailingDiskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeStoppedPartWay_data();
    void writeStoppedPartWay();
};

void FailingDiskTest::writeStoppedPartWay_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < writers().size(); ++i) {
        // The column carries the row's index, since a Writer holds functions and is not a type
        // that QtTest columns know. The name serves to pick out a row in the report.
        QTest::addRow("%s", writers()[i].name) << static_cast<int>(i);
    }
}

void FailingDiskTest::writeStoppedPartWay() {
    QFETCH(int, index);
    const Writer& writer = writers()[static_cast<std::size_t>(index)];
    TempWork work;
    writer.setUp(work);
    // Taken after setUp and before the limit, so the files just laid count as the contents to be
    // kept.
    const Snapshot before = snapshot(work);

    QString message;
    {
        // The limit is worked out from the laid files and applies only within this block; the
        // second snapshot is read after it has ended.
        const FileSizeLimit limit(writer.limit(work));
        try {
            writer.write(work);
        } catch (const RunTimeError& error) {
            message = error.message();
        }
    }
    QCOMPARE(
        message,
        QStringLiteral("Не удалось записать файл %1: файл слишком велик").arg(writer.failedFile) +
            writer.addendum);

    // Every file keeps its bytes, and no temporary file is left behind. A results file ends at
    // its last whole record: a fragment an earlier failure left there is cut away too.
    const Snapshot after = snapshot(work);
    QStringList changed;
    for (const auto& [name, bytes] : before) {
        QByteArray expected = bytes;
        if (name == results_files::kStatisticsFile) {
            // The integer division drops the part of a record: three records and four bytes come
            // out as three records. A file that already ends on a whole record keeps its length.
            expected.truncate(bytes.size() / StatisticsRecord::kSize * StatisticsRecord::kSize);
        } else if (name == results_files::kJournalFile) {
            expected.truncate(bytes.size() / JournalRecord::kSize * JournalRecord::kSize);
        }
        // A file that vanished counts as changed, just like one with other bytes.
        const auto found = after.find(name);
        if (found == after.end() || found->second != expected) {
            changed << name;
        }
    }
    // Collects names found only afterwards, such as a temporary file or a partial copy.
    QStringList left;
    for (const auto& entry : after) {
        if (before.count(entry.first) == 0) {
            left << entry.first;
        }
    }
    // Comparing lists of names rather than a yes or no lets a failed run say which file is at
    // fault.
    QCOMPARE(changed, QStringList());
    QCOMPARE(left, QStringList());
}

// The full QTEST_MAIN and not the guiless one, because the editor row builds a QTextDocument,
// which belongs to the GUI module.
QTEST_MAIN(FailingDiskTest)
#include "tst_failing_disk.moc"
