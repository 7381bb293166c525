// SPDX-License-Identifier: GPL-3.0-or-later
// Changes that span files against SIGKILL at random moments, and one program per folder.

#include <signal.h>
#include <unistd.h>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "app/folder_lock.h"
#include "app/start_mend.h"
#include "core/atomic_write.h"
#include "core/change_intent.h"
#include "file_size_limit.h"
#include "kill_steps.h"
#include "work_fixture.h"

namespace {

using Snapshot = std::map<QString, QByteArray>;

// Every file of the folder, hidden ones included.
Snapshot snapshot(const QString& folder) {
    Snapshot files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            files[name] = file.readAll();
        }
    }
    return files;
}

void lay(const QString& folder, const Snapshot& files) {
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
}

// The files in which two snapshots differ, for the failure message.
QStringList differing(const Snapshot& a, const Snapshot& b) {
    QStringList names;
    for (const auto& [name, bytes] : a) {
        const auto found = b.find(name);
        if (found == b.end() || found->second != bytes) {
            names << name;
        }
    }
    for (const auto& entry : b) {
        if (a.count(entry.first) == 0) {
            names << entry.first;
        }
    }
    return names;
}

// Folders in memory where there is such a file system: a step then takes microseconds instead
// of the milliseconds a disk spends syncing, so kills fall in every part of every step.
QString fastTemporaryPlace() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
}

int killCount() {
    const int wanted = qEnvironmentVariableIntValue("ZACHET_KILLS");
    return wanted > 0 ? wanted : 300;
}

// Bounds every wait for a helper: generous, as a sanitized helper on a loaded machine is slow.
constexpr int kHelperWaitMilliseconds = 60000;

// Starts a helper and waits for its first line.
bool startAndWaitForLine(QProcess& process, const QString& program, const QStringList& arguments) {
    process.start(program, arguments);
    if (!process.waitForStarted(kHelperWaitMilliseconds)) {
        return false;
    }
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kHelperWaitMilliseconds)) {
            return false;
        }
    }
    return true;
}

void killAndWait(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(kHelperWaitMilliseconds);
}

}  // namespace

class KillsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyChangeIsWholeAfterAKill();
    void mendLeavesAFolderWithoutAnIntentAlone_data();
    void mendLeavesAFolderWithoutAnIntentAlone();
    void oneProgramPerFolder();
    void lockOfAnotherComputerOrAFullDisk();
};

// A child changes the folder step after step and is killed a few hundred microseconds to a few
// milliseconds after it began; after the start-up mend the folder must hold exactly what it held
// before the step under way or exactly what that step leaves, which the test finds by replaying
// the child's steps on a copy. The folder is new every 25 kills, so that it stays small.
void KillsTest::everyChangeIsWholeAfterAKill() {
    const int kills = killCount();
    std::mt19937 random(20261222);
    // A slow build (the sanitizers) or a loaded machine stretches every step: while no kill has
    // yet fallen between an intent and its last rename, or none after a recorded session, later
    // moments of the child's run are tried too, and more kills are made.
    int longestDelay = 4000;
    const QString place = fastTemporaryPlace() + QStringLiteral("/zachet-kills-XXXXXX");
    std::unique_ptr<QTemporaryDir> work;
    int carriedForward = 0;
    int undone = 0;
    int sessionsRecorded = 0;  // kills after which the child had recorded a session
    int kill = 0;
    const auto unproven = [&] { return carriedForward + undone == 0 || sessionsRecorded == 0; };
    for (; kill < kills || (unproven() && kill < 4 * kills); ++kill) {
        if (kill % 25 == 24 && unproven()) {
            longestDelay = std::min(2 * longestDelay, 256000);
        }
        if (kill % 25 == 0) {
            const TempWork installation;
            work = std::make_unique<QTemporaryDir>(place);
            QVERIFY(work->isValid());
            lay(work->path(), snapshot(installation.folder.path()));
            // sessions.dat made at the first start check would be a change of its own.
            lay(work->path(), {{QStringLiteral("sessions.dat"), QByteArray()}});
        }
        const QString folder = work->path();
        const Snapshot start = snapshot(folder);
        const auto seed = static_cast<std::uint32_t>(1000 + kill);

        QProcess child;
        QVERIFY(startAndWaitForLine(child, QStringLiteral(KILL_CHILD),
                                    {folder, QString::number(seed)}));
        ::usleep(
            static_cast<useconds_t>(std::uniform_int_distribution<int>(200, longestDelay)(random)));
        killAndWait(child);
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        const int underWay = lines.last().toInt();
        QCOMPARE(lines.size(), underWay + 1);

        const change_intent::Mended mended = change_intent::mend(folder);
        QVERIFY(!mended.unreadable);
        carriedForward += mended.completed.isEmpty() ? 0 : 1;
        undone += mended.undone.isEmpty() ? 0 : 1;
        const Snapshot after = snapshot(folder);
        const QString sessions = QStringLiteral("sessions.dat");
        sessionsRecorded += after.at(sessions).size() > start.at(sessions).size() ? 1 : 0;

        QTemporaryDir replayDir(place);
        lay(replayDir.path(), start);
        KillSteps replay(WorkFolder(replayDir.path()), seed);
        for (int index = 0; index < underWay; ++index) {
            replay.step(index);
        }
        const Snapshot old = snapshot(replayDir.path());
        replay.step(underWay);
        const Snapshot changed = snapshot(replayDir.path());
        if (after != old && after != changed) {
            QFAIL(qPrintable(QStringLiteral("kill %1 in step %2: neither old (%3) nor new (%4)")
                                 .arg(kill)
                                 .arg(underWay)
                                 .arg(differing(after, old).join(QLatin1Char(' ')),
                                      differing(after, changed).join(QLatin1Char(' ')))));
        }
    }
    qInfo("%d kills: %d changes carried forward, %d appends cut back (%d sessions recorded)", kill,
          carriedForward, undone, sessionsRecorded);
    // Kills that never fell between an intent and its last rename would prove nothing.
    QVERIFY(carriedForward + undone > 0);
    QVERIFY(sessionsRecorded > 0);
}

// Without an intent the mend removes only our temporary files: a line count that differs from
// the bank and an active name that no topic carries are kept, and nothing is said. A damaged
// intent is dropped with the new files it named.
void KillsTest::mendLeavesAFolderWithoutAnIntentAlone_data() {
    QTest::addColumn<QByteArray>("intent");
    QTest::addColumn<QString>("message");
    QTest::addRow("no intent") << QByteArray() << QString();
    QTest::addRow("damaged intent")
        << QByteArray("zachet-intent 1\nrename\tkv.dat.zachet-Ab12Cd\tkv.dat\nend\t0000\n")
        << QStringLiteral("Прошлая запись была прервана; она отменена.");
    QTest::addRow("cut short intent")
        << QByteArray("zachet-intent 1\nrename\tkv.dat.zach")
        << QStringLiteral("Прошлая запись была прервана; она отменена.");
}

void KillsTest::mendLeavesAFolderWithoutAnIntentAlone() {
    QFETCH(QByteArray, intent);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(3);
    work.writeBytes(QStringLiteral("kv.dat"), QByteArray("\x63\0\0\0", 4));
    work.writeActiveTestNames({"Not listed"});
    const Snapshot before = snapshot(work.folder.path());
    work.writeBytes(QStringLiteral("kv.dat.zachet-Ab12Cd"), QByteArray("\x15\0\0\0", 4));
    work.writeBytes(QStringLiteral("danye.dat.zachet-x9Y8z7"), QByteArray(7, 'q'));
    // Names of the teacher's that only look like ours stay.
    work.writeBytes(QStringLiteral("notes.zachet-old"), "keep");
    if (!intent.isEmpty()) {
        work.writeBytes(change_intent::kIntentFile, intent);
    }

    QCOMPARE(start_mend::run(work.folder), message);
    Snapshot expected = before;
    expected[QStringLiteral("notes.zachet-old")] = "keep";
    const Snapshot after = snapshot(work.folder.path());
    QCOMPARE(differing(after, expected), QStringList());
}

// A second copy on the folder does not get the lock while the first runs; the lock of a copy
// killed with SIGKILL is taken over, and then the folder is held against every other copy.
void KillsTest::oneProgramPerFolder() {
    TempWork work;
    const QString folder = work.folder.path();
    QProcess first;
    QVERIFY(startAndWaitForLine(first, QStringLiteral(LOCK_HOLDER), {folder}));
    QVERIFY(!folder_lock::take(folder));

    killAndWait(first);
    QVERIFY(QFile::exists(work.file(folder_lock::kLockFile)));  // left behind by the kill
    const auto lock = folder_lock::take(folder);
    QVERIFY(lock);

    QProcess second;
    second.start(QStringLiteral(LOCK_HOLDER), {folder});
    QVERIFY(second.waitForFinished(kHelperWaitMilliseconds));
    QCOMPARE(second.exitCode(), 3);
    // The refusal says who holds the folder.
    const QString refusal = folder_lock::alreadyOpenMessage(folder);
    QVERIFY2(refusal.contains(QSysInfo::machineHostName()), qPrintable(refusal));
}

// A lock file that names another computer (a folder carried on a stick after an unclean stop,
// or written by a lock of the old kind) keeps nobody out; with no room to write the record, the
// folder is still held against a second copy.
void KillsTest::lockOfAnotherComputerOrAFullDisk() {
    TempWork work;
    const QString folder = work.folder.path();
    work.writeBytes(folder_lock::kLockFile, "4242\nzachet\nanother-computer\n");
    {
        const auto lock = folder_lock::take(folder);
        QVERIFY(lock);
    }
    const FileSizeLimit fullDisk(0);
    const auto lock = folder_lock::take(folder);
    QVERIFY(lock);
    QProcess second;
    second.start(QStringLiteral(LOCK_HOLDER), {folder});
    QVERIFY(second.waitForFinished(kHelperWaitMilliseconds));
    QCOMPARE(second.exitCode(), 3);
}

QTEST_MAIN(KillsTest)
#include "tst_kills.moc"
