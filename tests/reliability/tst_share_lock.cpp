// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder's lock on shares whose locks may stay on the computer that took them: the
// record of who holds the folder is kept fresh, and a fresh record of another computer or user
// keeps the folder taken until it goes stale.

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>
#include <ctime>

#include "app/folder_lock.h"
#include "app/lock_record.h"
#include "work_fixture.h"

using folder_lock::LockReach;

namespace {

// This computer and user as the record names them.
lock_record::Record ourselves() {
    const std::time_t now = std::time(nullptr);
    return *lock_record::parse(lock_record::head(now) + lock_record::stamp(now));
}

QByteArray utc(qint64 secondsAgo) {
    return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODate).toUtf8();
}

QByteArray record(const QString& computer, const QString& user, qint64 refreshedSecondsAgo) {
    return computer.toUtf8() + '\n' + user.toUtf8() + '\n' + utc(3600) + '\n' +
           utc(refreshedSecondsAgo) + '\n';
}

std::optional<lock_record::Record> recordIn(const TempWork& work) {
    return lock_record::parse(work.bytes(folder_lock::kLockFile));
}

}  // namespace

class ShareLockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whoMayTakeTheFolder_data();
    void whoMayTakeTheFolder();
    void refusalSaysWhoAndHowLong();
    void recordIsKeptFresh();
    void reachOfKnownFileSystems();
};

void ShareLockTest::whoMayTakeTheFolder_data() {
    QTest::addColumn<LockReach>("reach");
    QTest::addColumn<bool>("otherComputer");
    QTest::addColumn<bool>("otherUser");
    QTest::addColumn<qint64>("refreshedSecondsAgo");
    QTest::addColumn<bool>("taken");
    const auto share = LockReach::MaybeOneComputer;
    QTest::addRow("fresh record of another computer on a share") << share << true << false
                                                                 << qint64(10) << false;
    QTest::addRow("fresh record of another user here on a share") << share << false << true
                                                                  << qint64(10) << false;
    QTest::addRow("record just short of stale on a share") << share << true << false << qint64(80)
                                                           << false;
    QTest::addRow("stale record of another computer on a share") << share << true << false
                                                                 << qint64(200) << true;
    // A computer whose clock runs minutes ahead still holds the folder; a clock hours ahead is
    // broken and cannot keep it for good.
    QTest::addRow("record of a clock minutes ahead on a share") << share << true << false
                                                                << qint64(-300) << false;
    QTest::addRow("record dated hours ahead on a share") << share << true << false
                                                         << qint64(-7200) << true;
    QTest::addRow("fresh record of our own on a share") << share << false << false << qint64(0)
                                                        << true;
    QTest::addRow("fresh record of another computer on a local disk")
        << LockReach::AllComputers << true << false << qint64(0) << true;
}

// A record is only a record: whatever it says, the folder is refused only while its open-file
// lock is held or, on a share, while another's record is fresh. A refusal leaves the record and
// the lock as they were.
void ShareLockTest::whoMayTakeTheFolder() {
    QFETCH(LockReach, reach);
    QFETCH(bool, otherComputer);
    QFETCH(bool, otherUser);
    QFETCH(qint64, refreshedSecondsAgo);
    QFETCH(bool, taken);
    const TempWork work;
    const lock_record::Record us = ourselves();
    const QByteArray before =
        record(otherComputer ? QStringLiteral("another-computer") : us.computer,
               otherUser ? QStringLiteral("another-user") : us.user, refreshedSecondsAgo);
    work.writeBytes(folder_lock::kLockFile, before);

    const auto lock = folder_lock::take(work.folder.path(), reach);
    QCOMPARE(bool(lock), taken);
    if (taken) {
        const auto now = recordIn(work);
        QVERIFY(now);
        QCOMPARE(now->computer, us.computer);
        QCOMPARE(now->user, us.user);
        QVERIFY(now->since.secsTo(QDateTime::currentDateTimeUtc()) < 60);
    } else {
        QCOMPARE(work.bytes(folder_lock::kLockFile), before);
        // The refused attempt holds nothing.
        QVERIFY(folder_lock::take(work.folder.path(), LockReach::AllComputers));
    }
}

// The message names the holder and how long until its record goes stale; where the lock itself
// keeps other computers out, no wait is promised.
void ShareLockTest::refusalSaysWhoAndHowLong() {
    const TempWork work;
    work.writeBytes(folder_lock::kLockFile,
                    record(QStringLiteral("kab-12"), QStringLiteral("ivanova"), 30));
    const QString share =
        folder_lock::alreadyOpenMessage(work.folder.path(), LockReach::MaybeOneComputer);
    QVERIFY2(share.contains(QStringLiteral("kab-12")) && share.contains(QStringLiteral("ivanova")),
             qPrintable(share));
    const auto wait =
        QRegularExpression(QStringLiteral("попробуйте через (\\d+) с\\.")).match(share);
    QVERIFY2(wait.hasMatch(), qPrintable(share));
    // 90 s fresh, refreshed 30 s ago (a little more on a slow machine).
    QVERIFY2(wait.captured(1).toInt() <= 60 && wait.captured(1).toInt() >= 30, qPrintable(share));

    const QString local =
        folder_lock::alreadyOpenMessage(work.folder.path(), LockReach::AllComputers);
    QVERIFY2(local.contains(QStringLiteral("kab-12")) && !local.contains(QStringLiteral("через")),
             qPrintable(local));
}

// On a share the holder rewrites its record's time while it runs, keeping the time it took the
// folder; the record stays readable by other computers throughout.
void ShareLockTest::recordIsKeptFresh() {
    const TempWork work;
    const auto lock = folder_lock::take(work.folder.path(), LockReach::MaybeOneComputer,
                                        std::chrono::milliseconds(20));
    QVERIFY(lock);
    const auto taken = recordIn(work);
    QVERIFY(taken);
    // Aged by hand: only a refresh brings it back.
    work.writeBytes(folder_lock::kLockFile, record(taken->computer, taken->user, 3600));
    QTRY_VERIFY_WITH_TIMEOUT(recordIn(work) && recordIn(work)->refreshed.secsTo(
                                                   QDateTime::currentDateTimeUtc()) < 60,
                             60000);
    QCOMPARE(recordIn(work)->since, taken->since);
}

void ShareLockTest::reachOfKnownFileSystems() {
    // The kernel's own pseudo file systems are no known disk: they count as shares of unknown
    // kind, where only the record protects.
    QCOMPARE(folder_lock::lockReach(QStringLiteral("/proc")), LockReach::MaybeOneComputer);
    QCOMPARE(folder_lock::lockReach(QStringLiteral("/no/such/folder")),
             LockReach::MaybeOneComputer);
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
        QSKIP("no /dev/shm here");
    }
    QCOMPARE(folder_lock::lockReach(QStringLiteral("/dev/shm")), LockReach::AllComputers);
}

QTEST_MAIN(ShareLockTest)
#include "tst_share_lock.moc"
