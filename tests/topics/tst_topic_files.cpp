// SPDX-License-Identifier: GPL-3.0-or-later
// The library's files: the topic record, the numbering rule and the routines on temy.dat,
// fat.dat, danye.dat, kv.dat and the topic files.

#include <QDir>
#include <QtTest>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "topics/active_test.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"
#include "work_fixture.h"

namespace {

// Gives a record a file name that agrees with its number, so topic("A", 3) refers to dannye3.dat.
// Tests of a name that disagrees build TopicRecord themselves.
TopicRecord topic(const std::string& name, int number) {
    return TopicRecord{name, topic_list::topicFileName(number), number};
}

// A library whose topic N holds N sample questions starting at question 100 * N.
struct Library {
    // The question count of a topic file equals its number, so a copy can be traced to its source
    // by size: topic 12 has 12 questions. A record whose file name fails isTopicFileName gets no
    // file, which keeps a damaged name such as danye.dat from being written to by the fixture.
    explicit Library(const std::vector<TopicRecord>& records) {
        writeList(records);
        for (const TopicRecord& record : records) {
            if (topic_list::isTopicFileName(record.fileName)) {
                writeTopicFile(record.fileName, record.number);
            }
        }
    }
    // Replaces the whole list. Records keep the order given, and the tests on duplicates and on
    // filling a gap depend on that order.
    void writeList(const std::vector<TopicRecord>& records) const {
        std::vector<QByteArray> encoded;
        for (const TopicRecord& record : records) {
            encoded.push_back(record.encode());
        }
        record_file::rewrite(work.file(topic_list::kListFile), encoded);
    }
    void writeTopicFile(const std::string& fileName, int questions) const {
        std::vector<QuestionRecord> records;
        for (int i = 0; i < questions; ++i) {
            // The first question number follows the count, not the file name: two questions are
            // 200 and 201, and dannye3.dat rewritten with six gets 600 to 605.
            records.push_back(sampleQuestion(100 * questions + i));
        }
        question_bank::writeQuestions(file(fileName), records);
    }
    QString file(const std::string& name) const { return work.file(QString::fromStdString(name)); }
    QByteArray bytes(const std::string& name) const {
        return work.bytes(QString::fromStdString(name));
    }
    // Numbers come in file order, so one comparison shows both which records are left and where a
    // deletion has put the last one.
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (const TopicRecord& record : topic_list::read(work.folder)) {
            result.push_back(record.number);
        }
        return result;
    }
    // The files whose contents must not change, read now.
    QHash<QString, QByteArray> snapshot(const QStringList& names) const {
        // Keyed by name, so a later snapshot of before.keys() compares the same files again.
        QHash<QString, QByteArray> result;
        for (const QString& name : names) {
            result[name] = work.bytes(name);
        }
        return result;
    }

    TempWork work;
};

// A refused operation has to leave these four files byte for byte as they were. Topic files are
// not among them; a test that watches one adds it to the list.
const QStringList kActiveFiles = {QStringLiteral("danye.dat"), QStringLiteral("fat.dat"),
                                  QStringLiteral("kv.dat"), QStringLiteral("temy.dat")};

// Gives the message of a RunTimeError, or an empty string if the action throws nothing. Comparing
// the result with the expected text therefore fails both for a missing error and for a different
// one. Other exception types pass through.
template <typename Action>
QString errorOf(Action action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.message();
    }
    return QString();
}

}  // namespace

// Tests that touch the disk build their own Library or TempWork, so none relies on files left by
// another. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class TopicFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordLayout();
    void activeTestFile();
    void numbering_data();
    void numbering();
    void newTopicStoresTheBank();
    void newTopicNeedsTheList();
    void duplicateNames();
    void deletingMovesTheLastRecordIntoTheGap();
    void deletingTheActiveTest();
    void deletingTheLastTest();
    void choosingCopiesTheTopicFile();
    void choosingAMissingTopicFileChangesNothing();
    void addingAppendsToTheBank();
    void fragmentsAreNoRecords();
    void correctionWithoutAListedTopic_data();
    void correctionWithoutAListedTopic();
    void damagedFileNameIsNeverUsed_data();
    void damagedFileNameIsNeverUsed();
};

void TopicFilesTest::recordLayout() {
    const TopicRecord record{"\xC3\xE5\xEE", "dannye12.dat", 12};
    // A record is 256 + 256 + 4 = 516 bytes: two text fields of one length byte and up to 255
    // characters, then the number. The name here takes bytes 0 to 3.
    QByteArray expected(516, '\0');
    expected.replace(0, 4, QByteArray("\x03\xC3\xE5\xEE", 4));
    // Length byte 12 and twelve characters make 13 bytes, 256 to 268. The literal is split because
    // a \x escape takes in all hex digits after it, and the d of the name is one.
    expected.replace(256, 13,
                     QByteArray("\x0C"
                                "dannye12.dat"));
    // The length 4 has to be passed, since the text would otherwise end at its first zero byte.
    expected.replace(512, 4, QByteArray("\x0C\x00\x00\x00", 4));
    QCOMPARE(record.encode(), expected);
    QCOMPARE(TopicRecord::decode(expected), record);

    // Bytes after a text are not significant; the number is little-endian and signed.
    QByteArray stale = expected;
    // Byte 10 lies beyond the three-letter name and byte 300 beyond the file name, which ends at
    // 268. Decoding has to stop at the length byte's count and ignore both.
    stale[10] = 'x';
    stale[300] = 'y';
    // Read from the low byte up this is 0xFFFFFFFE, which is -2 as a signed 32-bit value.
    stale.replace(512, 4, QByteArray("\xFE\xFF\xFF\xFF", 4));
    const TopicRecord read = TopicRecord::decode(stale);
    QCOMPARE(read.name, record.name);
    QCOMPARE(read.fileName, record.fileName);
    QCOMPARE(read.number, -2);

    // One length byte can count to 255 at most, so encoding cuts the 300 characters to the first
    // 255.
    const TopicRecord longName{std::string(300, 'a'), "dannye1.dat", 1};
    QCOMPARE(TopicRecord::decode(longName.encode()).name, std::string(255, 'a'));
}

void TopicFilesTest::activeTestFile() {
    TempWork work;
    // The name is cut to 255 bytes, and with its length byte the file is 256 bytes long.
    active_test::writeName(work.folder, std::string(300, '\xE0'));
    QCOMPARE(work.bytes(QStringLiteral("fat.dat")).size(), 256);
    QCOMPARE(active_test::readName(work.folder), std::string(255, '\xE0'));
    // Clearing leaves a file of no bytes, not a 256-byte field with an empty name. Reading such a
    // file gives an empty name and no error.
    active_test::clear(work.folder);
    QVERIFY(work.bytes(QStringLiteral("fat.dat")).isEmpty());
    QCOMPARE(active_test::readName(work.folder), std::string());
}

void TopicFilesTest::numbering_data() {
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("deleted");  // 0: nothing deleted first
    QTest::addColumn<int>("expected");
    QTest::addRow("empty list") << QList<int>{} << 0 << 1;
    // The new number is the largest in the list plus one, wherever the largest stands: 7 gives 8,
    // although 5 is last.
    QTest::addRow("3, 7, 5") << QList<int>{3, 7, 5} << 0 << 8;
    // Once 8 is deleted the largest left is 7, so 8 is given out again.
    QTest::addRow("largest deleted comes back") << QList<int>{3, 7, 5, 8} << 8 << 8;
    // With 3 gone the largest is still 8, so the result is 9 and the gap at 3 stays open.
    QTest::addRow("smaller deleted never comes back") << QList<int>{3, 7, 5, 8} << 3 << 9;
}

void TopicFilesTest::numbering() {
    QFETCH(QList<int>, numbers);
    QFETCH(int, deleted);
    QFETCH(int, expected);
    std::vector<TopicRecord> records;
    for (int number : numbers) {
        records.push_back(topic("T" + std::to_string(number), number));
    }
    Library library(records);
    if (deleted != 0) {
        // The active name "other" matches none of the topics, so the deletion takes the path for
        // an inactive test and the empty steps are enough.
        topic_library::deleteTopic(library.work.folder, "T" + std::to_string(deleted), "other", {});
        QVERIFY(!QFile::exists(library.file(topic_list::topicFileName(deleted))));
    }
    library.work.writeQuestionCount(2);
    topic_library::enterNewTopic(library.work.folder, "New");
    const auto list = topic_list::read(library.work.folder);
    // The new record goes to the end of the list, and its file name is built from the new number.
    QCOMPARE(list.back(), topic("New", expected));
    QCOMPARE(library.bytes(topic_list::topicFileName(expected)),
             library.work.bytes(QStringLiteral("danye.dat")));
}

void TopicFilesTest::newTopicStoresTheBank() {
    Library library({topic("Same", 1)});
    library.work.writeQuestionCount(5);
    // 99 is deliberately wrong for this bank. Entering the topic has to count afresh: five
    // questions of seven lines each give the 35 expected below.
    question_bank::writeLineCount(library.work.folder, 99);
    // 4 + 296 = 300 characters, cut to 255 on entry. The return value is the name as stored, and
    // the same text goes to fat.dat and to the list.
    const std::string typed = "Same" + std::string(296, 'z');
    const std::string stored = topic_library::enterNewTopic(library.work.folder, typed);
    QCOMPARE(stored, typed.substr(0, 255));
    QCOMPARE(active_test::readName(library.work.folder), stored);
    QCOMPARE(question_bank::readLineCount(library.work.folder), 35);
    // A name already in the list gets its own record and topic file.
    QCOMPARE(topic_list::read(library.work.folder),
             (std::vector<TopicRecord>{topic("Same", 1), topic(stored, 2)}));
    QCOMPARE(question_bank::countQuestions(library.file("dannye2.dat")), 5);
    QCOMPARE(question_bank::countQuestions(library.file("dannye1.dat")), 1);
}

void TopicFilesTest::newTopicNeedsTheList() {
    Library library({});
    library.work.writeQuestionCount(2);
    // The fixture has just written an empty list, which would be valid and give number 1. A
    // missing list is an error instead, and it has to be raised before the first write, so neither
    // the active files nor dannye1.dat may change.
    QFile::remove(library.work.file(topic_list::kListFile));
    const auto before = library.snapshot(kActiveFiles);
    QCOMPARE(errorOf([&] { topic_library::enterNewTopic(library.work.folder, "Name"); }),
             QStringLiteral("File not found: temy.dat"));
    QCOMPARE(library.snapshot(kActiveFiles), before);
    QVERIFY(!QFile::exists(library.file("dannye1.dat")));
}

void TopicFilesTest::duplicateNames() {
    Library library({topic("A", 1), topic("B", 2), topic("A", 3)});
    // Four questions match neither dannye1.dat nor dannye3.dat, so the comparisons below show
    // which of the two was replaced.
    library.work.writeQuestionCount(4);
    const QByteArray first = library.bytes("dannye1.dat");

    // A correction and a choice use the later record.
    topic_library::writeBackCorrection(library.work.folder, "A");
    QCOMPARE(library.bytes("dannye3.dat"), library.work.bytes(QStringLiteral("danye.dat")));
    QCOMPARE(library.bytes("dannye1.dat"), first);
    // After the correction dannye3.dat equals the bank, and choosing it would change nothing. Six
    // new questions make the copy visible.
    library.writeTopicFile("dannye3.dat", 6);
    topic_library::chooseTopic(library.work.folder, "A");
    QCOMPARE(library.work.bytes(QStringLiteral("danye.dat")), library.bytes("dannye3.dat"));

    // A deletion removes the first one; the last record fills its place.
    topic_library::deleteTopic(library.work.folder, "A", "other", {});
    QCOMPARE(topic_list::read(library.work.folder),
             (std::vector<TopicRecord>{topic("A", 3), topic("B", 2)}));
    QVERIFY(!QFile::exists(library.file("dannye1.dat")));
    QVERIFY(QFile::exists(library.file("dannye3.dat")));
}

void TopicFilesTest::deletingMovesTheLastRecordIntoTheGap() {
    Library library({topic("T1", 1), topic("T2", 2), topic("T3", 3), topic("T4", 4)});
    active_test::writeName(library.work.folder, "T1");
    // temy.dat is left out because the deletion has to change it. These three belong to the active
    // test T1 and must survive the removal of other topics.
    const auto before = library.snapshot(
        {QStringLiteral("danye.dat"), QStringLiteral("fat.dat"), QStringLiteral("kv.dat")});
    bool hooksRan = false;
    topic_library::deleteTopic(library.work.folder, "T2", "T1",
                               {[&] { hooksRan = true; }, [&] { hooksRan = true; }});
    QVERIFY(!hooksRan);
    // The last record, 4, overwrites the slot of 2 and the file is cut by one record: 1, 2, 3, 4
    // becomes 1, 4, 3. The order of the list is not kept.
    QCOMPARE(library.numbers(), (std::vector<int>{1, 4, 3}));
    QCOMPARE(library.work.bytes(topic_list::kListFile).size(), 3 * 516);
    QVERIFY(!QFile::exists(library.file("dannye2.dat")));
    QCOMPARE(library.snapshot(before.keys()), before);

    // The last record itself: the file only gets shorter.
    topic_library::deleteTopic(library.work.folder, "T3", "T1", {});
    QCOMPARE(library.numbers(), (std::vector<int>{1, 4}));
    // A name no longer in the list deletes nothing.
    topic_library::deleteTopic(library.work.folder, "T2", "T1", {});
    QCOMPARE(library.numbers(), (std::vector<int>{1, 4}));
    QCOMPARE(library.snapshot(before.keys()), before);
}

void TopicFilesTest::deletingTheActiveTest() {
    Library library({topic("T1", 1), topic("T2", 2)});
    library.work.writeQuestionCount(2);
    active_test::writeName(library.work.folder, "T2");
    question_bank::writeLineCount(library.work.folder, 14);
    QStringList order;
    topic_library::DeletionSteps steps;
    // The hooks look at the disk from inside the deletion, which is the only way to see its
    // intermediate states. A failed check returns from the lambda alone and the deletion goes on;
    // the entry then missing from order fails the test as well.
    steps.confirmActive = [&] {
        // Asked while everything is still in place.
        QCOMPARE(question_bank::countQuestions(question_bank::bankPath(library.work.folder)), 2);
        QVERIFY(QFile::exists(library.file("dannye2.dat")));
        order << QStringLiteral("confirm");
    };
    // Runs once the bank and the active name are emptied, so a caller that refreshes its display
    // here reads the new state.
    steps.activeCleared = [&] {
        QVERIFY(library.work.bytes(QStringLiteral("danye.dat")).isEmpty());
        QVERIFY(library.work.bytes(QStringLiteral("fat.dat")).isEmpty());
        order << QStringLiteral("cleared");
    };
    topic_library::deleteTopic(library.work.folder, "T2", "T2", steps);
    QCOMPARE(order, (QStringList{QStringLiteral("confirm"), QStringLiteral("cleared")}));
    QCOMPARE(library.numbers(), (std::vector<int>{1}));
    // Deleting the active test does not touch kv.dat: it still holds 14 although the bank is
    // empty.
    QCOMPARE(question_bank::readLineCount(library.work.folder), 14);
    QVERIFY(!QFile::exists(library.file("dannye2.dat")));
}

void TopicFilesTest::deletingTheLastTest() {
    Library library({topic("T1", 1)});
    // The active name is not T1, so this deletion is not that of the active test. fat.dat is
    // emptied all the same, because no topic is left in the list.
    active_test::writeName(library.work.folder, "something else");
    topic_library::deleteTopic(library.work.folder, "T1", "something else", {});
    QVERIFY(library.work.bytes(topic_list::kListFile).isEmpty());
    QVERIFY(library.work.bytes(QStringLiteral("fat.dat")).isEmpty());
    QVERIFY(!QFile::exists(library.file("dannye1.dat")));
}

void TopicFilesTest::choosingCopiesTheTopicFile() {
    Library library({topic("Short", 3), topic("\xC3\xE5\xEE", 12)});
    library.work.writeQuestionCount(2);
    // A trailing fragment of the topic file is copied too: danye.dat is a byte copy.
    QByteArray topicBytes = library.bytes("dannye12.dat");
    // Four bytes are less than a question, so they travel with the copy but add nothing to the
    // line count: 12 questions of 7 lines give 84.
    topicBytes.append("frag");
    library.work.writeBytes(QStringLiteral("dannye12.dat"), topicBytes);
    QCOMPARE(topic_library::chooseTopic(library.work.folder, "\xC3\xE5\xEE"), "\xC3\xE5\xEE");
    QCOMPARE(library.work.bytes(QStringLiteral("danye.dat")), topicBytes);
    QCOMPARE(active_test::readName(library.work.folder), "\xC3\xE5\xEE");
    QCOMPARE(library.work.bytes(QStringLiteral("fat.dat")).size(), 256);
    QCOMPARE(question_bank::readLineCount(library.work.folder), 84);
}

void TopicFilesTest::choosingAMissingTopicFileChangesNothing() {
    Library library({topic("Gone", 1), topic("Kept", 2)});
    library.work.writeQuestionCount(3);
    active_test::writeName(library.work.folder, "Kept");
    QFile::remove(library.file("dannye1.dat"));
    const auto before = library.snapshot(kActiveFiles);
    // A listed topic without its file is reported by file name, an unlisted one by topic name.
    // Both errors have to come before danye.dat is overwritten.
    QCOMPARE(errorOf([&] { topic_library::chooseTopic(library.work.folder, "Gone"); }),
             QStringLiteral("File not found: dannye1.dat"));
    QCOMPARE(errorOf([&] { topic_library::chooseTopic(library.work.folder, "Not listed"); }),
             QStringLiteral("File not found: Not listed"));
    QCOMPARE(library.snapshot(kActiveFiles), before);
}

void TopicFilesTest::addingAppendsToTheBank() {
    Library library({topic("T2", 2), topic("Gone", 3)});
    library.work.writeQuestionCount(3);
    question_bank::writeLineCount(library.work.folder, 21);
    const QByteArray bank = library.work.bytes(QStringLiteral("danye.dat"));
    // Adding the same topic twice appends it twice; repeated questions are not filtered out. The
    // bank grows from 3 to 7 questions while kv.dat stays at 21, the count for the first three.
    // The count is renewed when the bank is entered as a topic.
    topic_library::addToActive(library.work.folder, "T2");
    topic_library::addToActive(library.work.folder, "T2");
    const QByteArray topicBytes = library.bytes("dannye2.dat");
    QCOMPARE(library.work.bytes(QStringLiteral("danye.dat")), bank + topicBytes + topicBytes);
    QCOMPARE(question_bank::readLineCount(library.work.folder), 21);

    QFile::remove(library.file("dannye3.dat"));
    const auto before = library.snapshot(kActiveFiles);
    QCOMPARE(errorOf([&] { topic_library::addToActive(library.work.folder, "Gone"); }),
             QStringLiteral("File not found: dannye3.dat"));
    QCOMPARE(library.snapshot(kActiveFiles), before);
}

// A trailing fragment of temy.dat is no topic, and of a topic file or danye.dat no question:
// adding, correcting and entering copy whole records only.
void TopicFilesTest::fragmentsAreNoRecords() {
    Library library({topic("T1", 1), topic("T2", 2)});
    library.work.writeQuestionCount(3);
    const QByteArray list = library.bytes("temy.dat");
    // The 300 bytes hold the full name T2 and the start of the field with dannye1.dat. As the
    // later record of a name wins, taking the fragment for a record would lead T2 to the wrong
    // topic file.
    library.work.writeBytes(QStringLiteral("temy.dat"), list + topic("T2", 1).encode().left(300));
    const QByteArray topicBytes = library.bytes("dannye2.dat");
    library.work.writeBytes(QStringLiteral("dannye2.dat"), topicBytes + "frag");
    const QByteArray bank = library.work.bytes(QStringLiteral("danye.dat"));

    topic_library::addToActive(library.work.folder, "T2");
    QCOMPARE(library.work.bytes(QStringLiteral("danye.dat")), bank + topicBytes);

    // The four extra bytes are now in the bank, the source of both a correction and a new topic.
    // Neither dannye1.dat nor dannye3.dat may receive them, and the line count stays at 3 * 7 =
    // 21.
    library.work.writeBytes(QStringLiteral("danye.dat"), bank + "tail");
    topic_library::writeBackCorrection(library.work.folder, "T1");
    QCOMPARE(library.bytes("dannye1.dat"), bank);
    topic_library::enterNewTopic(library.work.folder, "T3");
    QCOMPARE(library.bytes("dannye3.dat"), bank);
    QCOMPARE(question_bank::readLineCount(library.work.folder), 21);
}

void TopicFilesTest::correctionWithoutAListedTopic_data() {
    QTest::addColumn<QByteArray>("activeName");
    QTest::addRow("name not in the list") << QByteArray("Other");
    QTest::addRow("empty active name") << QByteArray();
}

void TopicFilesTest::correctionWithoutAListedTopic() {
    QFETCH(QByteArray, activeName);
    Library library({topic("T1", 1)});
    library.work.writeQuestionCount(4);
    // dannye1.dat is watched too, since a correction that finds no record must not fall back on
    // another topic.
    const auto before = library.snapshot(kActiveFiles + QStringList{QStringLiteral("dannye1.dat")});
    const std::string name = activeName.toStdString();
    QCOMPARE(errorOf([&] { topic_library::writeBackCorrection(library.work.folder, name); }),
             QStringLiteral("Тема «%1» не найдена в списке тем. Сохраните тест под новым именем.")
                 .arg(QString::fromLatin1(activeName)));
    QCOMPARE(library.snapshot(before.keys()), before);
    // No new topic file may appear either. The pattern does not match danye.dat, which has a
    // single n.
    QCOMPARE(QDir(library.work.dir.path()).entryList({QStringLiteral("dannye*")}),
             QStringList{QStringLiteral("dannye1.dat")});
}

void TopicFilesTest::damagedFileNameIsNeverUsed_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addRow("the question bank") << QStringLiteral("danye.dat");
    QTest::addRow("the line count") << QStringLiteral("kv.dat");
    QTest::addRow("a path") << QStringLiteral("sub/dannye1.dat");
    QTest::addRow("no number") << QStringLiteral("dannye.dat");
    QTest::addRow("not digits") << QStringLiteral("dannye1a.dat");
    QTest::addRow("empty") << QString();
}

void TopicFilesTest::damagedFileNameIsNeverUsed() {
    QFETCH(QString, fileName);
    Library library({TopicRecord{"Bad", fileName.toStdString(), 4}, topic("Good", 5)});
    library.work.writeQuestionCount(3);
    active_test::writeName(library.work.folder, "Bad");
    QDir(library.work.dir.path()).mkdir(QStringLiteral("sub"));
    // Gives the damaged name a real file where none exists, so that an operation using the name
    // would succeed and show in the snapshot. The empty name has no file to make.
    if (!fileName.isEmpty() && !QFile::exists(library.work.file(fileName))) {
        library.work.writeBytes(fileName, QByteArray("victim"));
    }
    const QStringList watched = kActiveFiles + QStringList{fileName};
    const auto before = library.snapshot(watched);
    const WorkFolder& folder = library.work.folder;

    // The message names the topic and not the file, just as for a topic that is not listed: a
    // record with a damaged file name counts as not found.
    QCOMPARE(errorOf([&] { topic_library::chooseTopic(folder, "Bad"); }),
             QStringLiteral("File not found: Bad"));
    QCOMPARE(errorOf([&] { topic_library::addToActive(folder, "Bad"); }),
             QStringLiteral("File not found: Bad"));
    QCOMPARE(errorOf([&] { topic_library::writeBackCorrection(folder, "Bad"); }),
             topic_library::notInListMessage("Bad"));
    QCOMPARE(library.snapshot(watched), before);

    // Deleting the record removes it from the list and nothing from the disk.
    topic_library::deleteTopic(folder, "Bad", "Good", {});
    QCOMPARE(library.numbers(), (std::vector<int>{5}));
    if (!fileName.isEmpty()) {
        QCOMPARE(library.work.bytes(fileName), before.value(fileName));
    }
    QCOMPARE(library.work.bytes(QStringLiteral("danye.dat")),
             before.value(QStringLiteral("danye.dat")));
}

QTEST_MAIN(TopicFilesTest)
#include "tst_topic_files.moc"
