// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the password in par.dat: the checks, what is written and what the guards then accept.

#include <sys/resource.h>

#include <QDir>
#include <QtTest>
#include <csignal>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "password/password_change.h"
#include "password/password_store.h"
#include "system/module_loader.h"
#include "work_fixture.h"

namespace {

// Reads par.dat afresh on each call, so the answer reflects what is on disk and not what change()
// reported.
bool accepts(const TempWork& work, const QString& entry) {
    return password_store::verify(password_store::readStoredPassword(work.folder),
                                  cp1251::encode(entry));
}

QString repeated(const char* text, int times) {
    return QString::fromUtf8(text).repeated(times);
}

// Bytes written after the record show whether par.dat was rewritten or left alone.
const QByteArray kTrailer("tail");

}  // namespace

// Each run builds its own TempWork and so starts from its own par.dat; no state passes between
// rows except the process-wide limit and environment variable, which their tests put back.
class PasswordChangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void change_data();
    void change();
    void refusals_data();
    void refusals();
    void failedWriteKeepsOldPassword_data();
    void failedWriteKeepsOldPassword();
    void withoutHashingModuleNothingChanges_data();
    void withoutHashingModuleNothingChanges();
};

void PasswordChangeTest::change_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("confirmationDiffers");
    QTest::addColumn<bool>("currentWrong");
    QTest::addColumn<QStringList>("acceptedAfter");
    QTest::addColumn<QStringList>("refusedAfter");

    const QString twenty = repeated("w", 20);
    const QString twentyFive = repeated("abcde", 5);
    QTest::addRow("first password from the empty one")
        << QString() << QString() << "kod7" << QStringLiteral("kod7") << false << false
        << QStringList{QStringLiteral("kod7")}
        << QStringList{QStringLiteral(""), QStringLiteral("Kod7")};
    QTest::addRow("removing the password")
        << "kod7"
        << "kod7"
        << "" << QStringLiteral("") << false << false << QStringList{QStringLiteral("")}
        << QStringList{QStringLiteral("kod7")};
    QTest::addRow("changing to a Cyrillic password")
        << "kod7"
        << "kod7"
        << "учитель" << QStringLiteral("учитель") << false << false
        << QStringList{QStringLiteral("учитель")}
        << QStringList{QStringLiteral("kod7"), QStringLiteral("Учитель")};
    QTest::addRow("25 characters stored as the first 20")
        << QString() << QString() << twentyFive << twentyFive << false << false
        << QStringList{twentyFive.left(20)} << QStringList{twentyFive, twentyFive.left(19)};
    QTest::addRow("current entry longer than 20 beginning with the stored 20")
        << twenty << twenty + QStringLiteral("xyz") << "neu" << QStringLiteral("neu") << false
        << false << QStringList{QStringLiteral("neu")} << QStringList{twenty};
    QTest::addRow("right current, confirmation differs")
        << "kod7"
        << "kod7"
        << "neu" << QStringLiteral("Neu") << true << false << QStringList{QStringLiteral("kod7")}
        << QStringList{QStringLiteral("neu"), QStringLiteral("Neu")};
    QTest::addRow("wrong current, confirmation differs")
        << "kod7"
        << "kod8"
        << "neu" << QStringLiteral("nue") << true << true << QStringList{QStringLiteral("kod7")}
        << QStringList{QStringLiteral("neu")};
    QTest::addRow("wrong current, same confirmation")
        << "kod7"
        << ""
        << "neu" << QStringLiteral("neu") << false << true << QStringList{QStringLiteral("kod7")}
        << QStringList{QStringLiteral("neu")};
    QTest::addRow("empty current against a set password")
        << QStringLiteral("kod7") << QString() << QString() << QString() << false << true
        << QStringList{QStringLiteral("kod7")} << QStringList{QStringLiteral("")};
}

void PasswordChangeTest::change() {
    QFETCH(QString, stored);
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(bool, confirmationDiffers);
    QFETCH(bool, currentWrong);
    QFETCH(QStringList, acceptedAfter);
    QFETCH(QStringList, refusedAfter);

    TempWork work;
    work.setPassword(cp1251::encode(stored));
    // The trailer follows the record. Rewriting the file drops it, while leaving the file alone
    // keeps it, so the two cases differ even when the record stays the same.
    const QByteArray before = work.bytes(QStringLiteral("par.dat")) + kTrailer;
    work.writeBytes(QStringLiteral("par.dat"), before);

    const auto outcome = password_change::change(work.folder, current, newPassword, confirmation);
    QCOMPARE(outcome.confirmationDiffers, confirmationDiffers);
    QCOMPARE(outcome.currentWrong, currentWrong);

    const QByteArray after = work.bytes(QStringLiteral("par.dat"));
    // A wrong current password decides first, whatever the confirmation says: the trailer must
    // still be there.
    if (currentWrong) {
        QCOMPARE(after, before);  // not touched
    } else {
        QCOMPARE(after.size(), password_store::kRecordSize);  // exactly one record
        // With the right current password but a differing confirmation the file is written again
        // with the old record: the trailer goes, the password stays.
        if (confirmationDiffers) {
            QCOMPARE(after, before.left(password_store::kRecordSize));
        }
        // Removing the password stores a record of zero bytes; the file itself is not deleted.
        if (newPassword.isEmpty() && !confirmationDiffers) {
            QCOMPARE(after, QByteArray(password_store::kRecordSize, '\0'));
        }
    }
    for (const QString& entry : acceptedAfter) {
        QVERIFY2(accepts(work, entry), qPrintable(entry));
    }
    for (const QString& entry : refusedAfter) {
        QVERIFY2(!accepts(work, entry), qPrintable(entry));
    }
}

void PasswordChangeTest::refusals_data() {
    QTest::addColumn<QByteArray>("parDat");  // empty: the file is removed
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("message");  // a part of the message

    // 22 bytes make a whole record. Filled with zeros it stands for no password, so the rows for
    // unsuitable characters get past reading; the row with 21 bytes does not.
    QByteArray damaged(22, '\0');
    damaged[0] = 7;
    QTest::addRow("missing file") << QByteArray() << "neu"
                                  << "File not found: par.dat";
    // Built with a length to be empty but not null. The test removes the file only for a null
    // array, so this row leaves a file of zero bytes.
    QTest::addRow("empty file") << QByteArray("", 0) << "neu"
                                << "Read beyond end of file";
    QTest::addRow("short file") << QByteArray(21, '\0') << "neu"
                                << "Read beyond end of file";
    QTest::addRow("damaged record") << damaged << "neu"
                                    << "повреждён";
    QTest::addRow("character outside CP1251") << QByteArray(22, '\0') << "ключ中"
                                              << "«中»";
    // This character takes two UTF-16 units. The message has to quote it whole, not one half of
    // the pair.
    QTest::addRow("emoji") << QByteArray(22, '\0') << QString::fromUtf8("a\U0001F600b")
                           << QString::fromUtf8("«\U0001F600»");
}

void PasswordChangeTest::refusals() {
    QFETCH(QByteArray, parDat);
    QFETCH(QString, newPassword);
    QFETCH(QString, message);
    TempWork work;
    if (parDat.isNull()) {
        QFile::remove(work.file(QStringLiteral("par.dat")));
    } else {
        work.writeBytes(QStringLiteral("par.dat"), parDat);
    }
    try {
        // The new password is also the confirmation, and the current one is empty to match the
        // zero record, so neither check can be the reason for the refusal.
        password_change::change(work.folder, QString(), newPassword, newPassword);
        QFAIL("the change must be refused");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    // A refused change must not create a missing file, nor alter an existing one by a single byte.
    if (parDat.isNull()) {
        QVERIFY(!QFile::exists(work.file(QStringLiteral("par.dat"))));
    } else {
        QCOMPARE(work.bytes(QStringLiteral("par.dat")), parDat);
    }
}

void PasswordChangeTest::failedWriteKeepsOldPassword_data() {
    QTest::addColumn<int>("sizeLimit");
    QTest::addRow("nothing can be written") << 0;
    QTest::addRow("part of the record can be written") << 4;
}

// Once SIGXFSZ is ignored, a write over the limit returns an error instead of ending the process,
// so change() can report it.
void PasswordChangeTest::failedWriteKeepsOldPassword() {
    QFETCH(int, sizeLimit);
    TempWork work;
    work.setPassword("old");
    const QByteArray before = work.bytes(QStringLiteral("par.dat"));
    // The list of names is compared afterwards to show that a failed write leaves no extra file in
    // the folder.
    const QStringList filesBefore = QDir(work.folder.path()).entryList(QDir::Files);

    // A file size limit below one record makes the write fail, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    rlimit tiny = saved;
    tiny.rlim_cur = static_cast<rlim_t>(sizeLimit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    QString message;
    try {
        password_change::change(work.folder, QStringLiteral("old"), QStringLiteral("new"),
                                QStringLiteral("new"));
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    // Restored before the checks: a failing check returns at once, and the limit would go on
    // blocking file writes in the rest of the run.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY2(message.contains(QStringLiteral("par.dat")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Пароль остался прежним.")));
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), before);
    QCOMPARE(QDir(work.folder.path()).entryList(QDir::Files), filesBefore);
    QVERIFY(accepts(work, QStringLiteral("old")));
    QVERIFY(!accepts(work, QStringLiteral("new")));
}

// With nothing stored, the module is needed for the new password; with "old" stored, already for
// the current one. Both have to fail before par.dat is written.
void PasswordChangeTest::withoutHashingModuleNothingChanges_data() {
    QTest::addColumn<QString>("stored");
    QTest::addRow("setting the first password") << QString();
    QTest::addRow("checking the current password") << "old";
}

void PasswordChangeTest::withoutHashingModuleNothingChanges() {
    QFETCH(QString, stored);
    TempWork work;
    work.setPassword(cp1251::encode(stored));
    const QByteArray before = work.bytes(QStringLiteral("par.dat"));
    const QString emptyFolder = work.file(QStringLiteral("no-modules"));
    QVERIFY(QDir().mkpath(emptyFolder));

    // Points the loader to a folder that exists but holds no modules, so the hashing module cannot
    // be found there.
    qputenv(module_loader::kFolderVariable, emptyFolder.toLocal8Bit());
    QString message;
    try {
        password_change::change(work.folder, stored, QStringLiteral("new"), QStringLiteral("new"));
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    // Must come before accepts() below, which verifies the entry with the usual module folder
    // again.
    qunsetenv(module_loader::kFolderVariable);

    // If change() did not throw, the message is still empty and this check fails.
    QVERIFY2(message.contains(QStringLiteral("модуль проверки пароля")), qPrintable(message));
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), before);
    QVERIFY(accepts(work, stored));
}

QTEST_GUILESS_MAIN(PasswordChangeTest)
#include "tst_password_change.moc"
