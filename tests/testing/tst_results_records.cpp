// SPDX-License-Identifier: GPL-3.0-or-later
// The results records and files, byte for byte.

#include <QtTest>

#include "core/run_time_error.h"
#include "testing/results_files.h"
#include "work_fixture.h"

// Both layouts are checked in each direction against bytes built by hand, so that an error made
// alike in encode and decode still shows.
class ResultsRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statisticsLayout();
    void journalLayout();
    void appendsNeedTheFileAndGrowIt();
};

void ResultsRecordsTest::statisticsLayout() {
    StatisticsRecord record;
    record.questionText = "Q1";
    record.outcome = "n";
    record.sessionDate = "22.12.2026";
    // Each text is a length byte and its characters in a slot of fixed size, filled up with zeros.
    // The slots begin at 1, 257 and 263, after a first byte of 1.
    QByteArray expected(284, '\0');
    expected[0] = 1;
    expected.replace(1, 3, QByteArray("\x02Q1", 3));
    expected.replace(257, 2, QByteArray("\x01n", 2));
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, so
    // \x0A would swallow the 22.
    expected.replace(263, 11,
                     QByteArray("\x0A"
                                "22.12.2026",
                                11));
    QCOMPARE(record.encode(), expected);
    QCOMPARE(StatisticsRecord::decode(expected), record);
}

void ResultsRecordsTest::journalLayout() {
    const JournalRecord record{"22.12.2026", "\xC8\xE2\xE0\xED\xEE\xE2", "4"};
    // The slots begin at 0, 16 and 67, which leaves 16, 51 and 3 bytes with the length byte
    // included.
    QByteArray expected(70, '\0');
    expected.replace(0, 11,
                     QByteArray("\x0A"
                                "22.12.2026",
                                11));
    expected.replace(16, 7, QByteArray("\x06\xC8\xE2\xE0\xED\xEE\xE2", 7));
    expected.replace(67, 2,
                     QByteArray("\x01"
                                "4",
                                2));
    QCOMPARE(record.encode(), expected);
    QCOMPARE(JournalRecord::decode(expected), record);
}

void ResultsRecordsTest::appendsNeedTheFileAndGrowIt() {
    TempWork work;
    const JournalRecord first{"1.1.2027", "A", "5"};
    const JournalRecord second{"2.1.2027", "B", "2"};
    results_files::appendJournalEntry(work.folder, first);
    results_files::appendJournalEntry(work.folder, second);
    QCOMPARE(results_files::readJournal(work.folder), (std::vector<JournalRecord>{first, second}));
    results_files::emptyJournal(work.folder);
    QVERIFY(results_files::readJournal(work.folder).empty());

    QFile::remove(work.file(results_files::kStatisticsFile));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, results_files::appendStatistics(work.folder, {{}}));
    // A failed append must not leave a new file behind.
    QVERIFY(!QFile::exists(work.file(results_files::kStatisticsFile)));
}

QTEST_GUILESS_MAIN(ResultsRecordsTest)
#include "tst_results_records.moc"
