// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing a results file: the dated copy's free name, the question put to the teacher, and the
// copy written before the file is emptied, over real files in a fresh working folder.

#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/run_time_error.h"
#include "results/results_backup.h"
#include "testing/results_files.h"
#include "testing/results_records.h"
#include "work_fixture.h"

using results_backup::ResultsFile;

namespace {

const QDate kDay{2026, 12, 22};

// The bytes form no readable record: the expected counts follow from the length alone, count times
// size. The fill letter shows afterwards whose bytes ended up in which file.
QByteArray records(int count, int size, char fill) {
    return QByteArray(count * size, fill);
}

// Every name in the folder that looks like a dated copy.
QStringList copies(const TempWork& work) {
    // AllEntries lists folders along with files, so a folder standing at a copy's name shows up
    // too. The pattern ends in an asterisk to catch numbered copies such as
    // ocenka2-2026-12-22-2.dat as well as plain ones.
    return QDir(work.folder.path())
        .entryList({QStringLiteral("*-20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]*")},
                   QDir::AllEntries | QDir::System, QDir::Name);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Tests that touch files build their own TempWork, so none depends on what another
// left behind. The order under test is plan first, which looks at the folder and picks the names,
// then question for the text, then clear or keepCopyAndEmpty to do the work.
class ResultsBackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyNameIsFree_data();
    void copyNameIsFree();
    void recordCountAgrees_data();
    void recordCountAgrees();
    void planCountsWholeRecords_data();
    void planCountsWholeRecords();
    void copyThenEmpty();
    void secondClearingKeepsFirstCopy();
    void unwritableCopyClearsNothing();
    void missingFileIsCreatedWithoutCopy();
    void statisticsTakeTheSessionsAlong();
    void unwritableSessionsCopyClearsNeither();
    void oldFolderGetsNoSessionsFile();
};

void ResultsBackupTest::copyNameIsFree_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    const QString journal = results_files::kJournalFile;
    QTest::addRow("first of the day")
        << journal << kDay << QStringList{} << QStringList{} << "ocenka2-2026-12-22.dat";
    QTest::addRow("month and day padded") << journal << QDate(2027, 1, 5) << QStringList{}
                                          << QStringList{} << "ocenka2-2027-01-05.dat";
    QTest::addRow("statistics") << results_files::kStatisticsFile << kDay << QStringList{}
                                << QStringList{} << "statistika2-2026-12-22.dat";
    QTest::addRow("another day's copy is no obstacle")
        << journal << kDay << QStringList{QStringLiteral("ocenka2-2026-12-21.dat")} << QStringList{}
        << "ocenka2-2026-12-22.dat";
    QTest::addRow("second of the day")
        << journal << kDay << QStringList{QStringLiteral("ocenka2-2026-12-22.dat")} << QStringList{}
        << "ocenka2-2026-12-22-2.dat";
    QTest::addRow("fourth of the day") << journal << kDay
                                       << QStringList{QStringLiteral("ocenka2-2026-12-22.dat"),
                                                      QStringLiteral("ocenka2-2026-12-22-2.dat"),
                                                      QStringLiteral("ocenka2-2026-12-22-3.dat")}
                                       << QStringList{} << "ocenka2-2026-12-22-4.dat";
    QTest::addRow("a folder takes the name too")
        << journal << kDay << QStringList{} << QStringList{QStringLiteral("ocenka2-2026-12-22.dat")}
        << "ocenka2-2026-12-22-2.dat";
}

// The files get dummy contents because their presence is all that matters. A failed mkdir stops
// the test at once, since without the folder the row would check an empty directory instead.
void ResultsBackupTest::copyNameIsFree() {
    QFETCH(QString, fileName);
    QFETCH(QDate, day);
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    TempWork work;
    for (const QString& name : files) {
        work.writeBytes(name, "old");
    }
    for (const QString& name : folders) {
        QVERIFY(QDir(work.folder.path()).mkdir(name));
    }
    QCOMPARE(results_backup::copyName(work.folder, fileName, day), expected);
}

// Russian has three forms, chosen by the last digit: 1 takes "запись", 2 to 4 take "записи", the
// rest "записей". A number whose last two digits are 11 to 14 takes "записей" whatever its last
// digit, which is why 111 and 112 stand beside 101, and 1004 checks that higher digits do not
// matter.
void ResultsBackupTest::recordCountAgrees_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    const QList<std::pair<int, const char*>> cases{
        {0, "0 записей"},     {1, "1 запись"},      {2, "2 записи"},      {4, "4 записи"},
        {5, "5 записей"},     {11, "11 записей"},   {12, "12 записей"},   {14, "14 записей"},
        {21, "21 запись"},    {22, "22 записи"},    {37, "37 записей"},   {101, "101 запись"},
        {111, "111 записей"}, {112, "112 записей"}, {1004, "1004 записи"}};
    for (const auto& [count, expected] : cases) {
        QTest::addRow("%d", count) << count << QString::fromUtf8(expected);
    }
}

void ResultsBackupTest::recordCountAgrees() {
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(results_backup::recordCount(count), expected);
}

// The flag journal picks both the file and the enum value in the test body, so that one body
// serves the two kinds of results.
void ResultsBackupTest::planCountsWholeRecords_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<QString>("question");
    QTest::addRow("journal of 37 grades")
        << true << records(37, JournalRecord::kSize, 'j') << true
        << "Удалить из журнала оценок 37 записей?\n"
           "Копия журнала останется в файле ocenka2-2026-12-22.dat.";
    // One record plus two stray bytes counts as 1, since a fragment shorter than a record is not a
    // grade.
    QTest::addRow("journal of 1 grade and a fragment")
        << true << records(1, JournalRecord::kSize, 'j') + "xy" << true
        << "Удалить из журнала оценок 1 запись?\n"
           "Копия журнала останется в файле ocenka2-2026-12-22.dat.";
    // No line about sessions is expected here: this folder has no sessions.dat, so no copy of it
    // is planned.
    QTest::addRow("statistics of 3 answers")
        << false << records(3, StatisticsRecord::kSize, 's') << true
        << "Удалить из статистики 3 записи об ответах на вопросы?\n"
           "Копия статистики останется в файле statistika2-2026-12-22.dat.";
    // The question can still be put together for an empty file, with a count of 0. It is hasData
    // that says there is nothing to lose.
    QTest::addRow("empty journal") << true << QByteArray() << false
                                   << "Удалить из журнала оценок 0 записей?\n"
                                      "Копия журнала останется в файле ocenka2-2026-12-22.dat.";
}

void ResultsBackupTest::planCountsWholeRecords() {
    QFETCH(bool, journal);
    QFETCH(QByteArray, contents);
    QFETCH(bool, hasData);
    QFETCH(QString, question);
    TempWork work;
    const QString fileName = journal ? results_files::kJournalFile : results_files::kStatisticsFile;
    work.writeBytes(fileName, contents);
    const auto clearing = results_backup::plan(
        work.folder, journal ? ResultsFile::Journal : ResultsFile::Statistics, kDay);
    QCOMPARE(clearing.fileName, fileName);
    QCOMPARE(clearing.hasData, hasData);
    QCOMPARE(results_backup::question(clearing), question);
    // Planning comes before the question is put, so it must change nothing: the file keeps its
    // bytes and no copy appears yet. A teacher who answers no is left with the folder as it was.
    QCOMPARE(work.bytes(fileName), contents);
    QVERIFY(copies(work).isEmpty());
}

void ResultsBackupTest::copyThenEmpty() {
    TempWork work;
    const QByteArray old = records(2, StatisticsRecord::kSize, 's') + "tail";
    work.writeBytes(results_files::kStatisticsFile, old);
    const QByteArray journal = work.bytes(results_files::kJournalFile);
    results_backup::keepCopyAndEmpty(work.folder, results_files::kStatisticsFile,
                                     QStringLiteral("statistika2-2026-12-22.dat"));
    QCOMPARE(copies(work), QStringList{QStringLiteral("statistika2-2026-12-22.dat")});
    QCOMPARE(work.bytes(QStringLiteral("statistika2-2026-12-22.dat")), old);
    QVERIFY(QFileInfo(work.file(results_files::kStatisticsFile)).isFile());
    QCOMPARE(work.bytes(results_files::kStatisticsFile), QByteArray());
    QCOMPARE(work.bytes(results_files::kJournalFile), journal);
}

void ResultsBackupTest::secondClearingKeepsFirstCopy() {
    TempWork work;
    const QByteArray first = records(3, JournalRecord::kSize, '1');
    const QByteArray second = records(1, JournalRecord::kSize, '2');
    work.writeBytes(results_files::kJournalFile, first);
    auto clear = [&work] {
        const auto clearing = results_backup::plan(work.folder, ResultsFile::Journal, kDay);
        results_backup::keepCopyAndEmpty(work.folder, clearing.fileName, clearing.copyName);
        return clearing.copyName;
    };
    QCOMPARE(clear(), QStringLiteral("ocenka2-2026-12-22.dat"));
    work.writeBytes(results_files::kJournalFile, second);
    QCOMPARE(clear(), QStringLiteral("ocenka2-2026-12-22-2.dat"));
    QCOMPARE(copies(work), (QStringList{QStringLiteral("ocenka2-2026-12-22-2.dat"),
                                        QStringLiteral("ocenka2-2026-12-22.dat")}));
    QCOMPARE(work.bytes(QStringLiteral("ocenka2-2026-12-22.dat")), first);
    QCOMPARE(work.bytes(QStringLiteral("ocenka2-2026-12-22-2.dat")), second);
    QCOMPARE(work.bytes(results_files::kJournalFile), QByteArray());
}

// A folder standing at the copy's name cannot be replaced by a file, even for root.
void ResultsBackupTest::unwritableCopyClearsNothing() {
    TempWork work;
    const QByteArray old = records(2, JournalRecord::kSize, 'j');
    work.writeBytes(results_files::kJournalFile, old);
    const QString copy = QStringLiteral("ocenka2-2026-12-22.dat");
    QVERIFY(QDir(work.folder.path()).mkdir(copy));
    QString message;
    try {
        results_backup::keepCopyAndEmpty(work.folder, results_files::kJournalFile, copy);
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл ") + copy +
                                QStringLiteral(": ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\nФайл ocenka2.dat не очищен.")),
             qPrintable(message));
    QCOMPARE(work.bytes(results_files::kJournalFile), old);
    QVERIFY(QFileInfo(work.file(copy)).isDir());
    QCOMPARE(copies(work), QStringList{copy});
}

void ResultsBackupTest::missingFileIsCreatedWithoutCopy() {
    TempWork work;
    // The fixture starts with a journal, and remove returns false for a file that is not there, so
    // this also confirms the starting point.
    QVERIFY(QFile::remove(work.file(results_files::kJournalFile)));
    const auto clearing = results_backup::plan(work.folder, ResultsFile::Journal, kDay);
    QVERIFY(!clearing.hasData);
    // Run although hasData is false: the outcome is an empty results file and no dated copy, as
    // there were no bytes to keep.
    results_backup::keepCopyAndEmpty(work.folder, clearing.fileName, clearing.copyName);
    QVERIFY(QFileInfo(work.file(results_files::kJournalFile)).isFile());
    QCOMPARE(work.bytes(results_files::kJournalFile), QByteArray());
    QVERIFY(copies(work).isEmpty());
}

// The statistics and sessions.dat each keep their dated copy, then both are empty; the next
// clearing of the day takes the next names. The journal is left alone.
void ResultsBackupTest::statisticsTakeTheSessionsAlong() {
    TempWork work;
    const QByteArray journal = records(4, JournalRecord::kSize, 'j');
    work.writeBytes(results_files::kJournalFile, journal);
    auto clearWith = [&work](const QByteArray& statistics, const QByteArray& sessions) {
        work.writeBytes(results_files::kStatisticsFile, statistics);
        work.writeBytes(results_files::kSessionsFile, sessions);
        const auto clearing = results_backup::plan(work.folder, ResultsFile::Statistics, kDay);
        results_backup::clear(work.folder, clearing);
        return clearing;
    };
    const QByteArray statistics = records(3, StatisticsRecord::kSize, 's');
    const QByteArray sessions = records(2, SessionRecord::kSize, 'x');
    const auto first = clearWith(statistics, sessions);
    QCOMPARE(first.sessionsCopyName, QStringLiteral("sessions-2026-12-22.dat"));
    QCOMPARE(results_backup::question(first),
             QStringLiteral("Удалить из статистики 3 записи об ответах на вопросы?\n"
                            "Копия статистики останется в файле statistika2-2026-12-22.dat.\n"
                            "Копия записей для анализа вопросов останется в файле "
                            "sessions-2026-12-22.dat."));
    const auto second = clearWith(statistics.left(StatisticsRecord::kSize), sessions.left(100));
    QCOMPARE(second.sessionsCopyName, QStringLiteral("sessions-2026-12-22-2.dat"));
    QCOMPARE(copies(work), (QStringList{QStringLiteral("sessions-2026-12-22-2.dat"),
                                        QStringLiteral("sessions-2026-12-22.dat"),
                                        QStringLiteral("statistika2-2026-12-22-2.dat"),
                                        QStringLiteral("statistika2-2026-12-22.dat")}));
    QCOMPARE(work.bytes(QStringLiteral("statistika2-2026-12-22.dat")), statistics);
    QCOMPARE(work.bytes(QStringLiteral("sessions-2026-12-22.dat")), sessions);
    QCOMPARE(work.bytes(QStringLiteral("sessions-2026-12-22-2.dat")), sessions.left(100));
    QCOMPARE(work.bytes(results_files::kStatisticsFile), QByteArray());
    QCOMPARE(work.bytes(results_files::kSessionsFile), QByteArray());
    QCOMPARE(work.bytes(results_files::kJournalFile), journal);

    // Sessions alone are worth asking about, and keep their copy.
    const auto onlySessions = clearWith(QByteArray(), sessions);
    QVERIFY(onlySessions.hasData);
    QCOMPARE(work.bytes(QStringLiteral("sessions-2026-12-22-3.dat")), sessions);
}

// The copy of sessions.dat cannot be written: neither file is cleared and the statistics' copy
// goes again, so that only what the teacher had stays.
void ResultsBackupTest::unwritableSessionsCopyClearsNeither() {
    TempWork work;
    const QByteArray statistics = records(2, StatisticsRecord::kSize, 's');
    const QByteArray sessions = records(1, SessionRecord::kSize, 'x');
    work.writeBytes(results_files::kStatisticsFile, statistics);
    work.writeBytes(results_files::kSessionsFile, sessions);
    const auto clearing = results_backup::plan(work.folder, ResultsFile::Statistics, kDay);
    QVERIFY(QDir(work.folder.path()).mkdir(clearing.sessionsCopyName));
    QString message;
    try {
        results_backup::clear(work.folder, clearing);
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    QVERIFY2(
        message.startsWith(QStringLiteral("Не удалось записать файл sessions-2026-12-22.dat: ")),
        qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\nФайл statistika2.dat не очищен.")),
             qPrintable(message));
    QCOMPARE(work.bytes(results_files::kStatisticsFile), statistics);
    QCOMPARE(work.bytes(results_files::kSessionsFile), sessions);
    QCOMPARE(copies(work), QStringList{QStringLiteral("sessions-2026-12-22.dat")});  // the folder
}

void ResultsBackupTest::oldFolderGetsNoSessionsFile() {
    TempWork work;
    work.writeBytes(results_files::kStatisticsFile, records(1, StatisticsRecord::kSize, 's'));
    const auto clearing = results_backup::plan(work.folder, ResultsFile::Statistics, kDay);
    QVERIFY(clearing.sessionsCopyName.isEmpty());
    results_backup::clear(work.folder, clearing);
    QCOMPARE(work.bytes(results_files::kStatisticsFile), QByteArray());
    QVERIFY(!QFileInfo::exists(work.file(results_files::kSessionsFile)));
    QCOMPARE(copies(work), QStringList{QStringLiteral("statistika2-2026-12-22.dat")});
}

// Supplies main with an application object. The moc file is included after it because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ResultsBackupTest)
#include "tst_results_backup.moc"
