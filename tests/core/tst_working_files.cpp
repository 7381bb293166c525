// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder's own files, which no export may reach by any name, and the permissions
// that replaced and new files get.

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/atomic_write.h"
#include "core/own_files.h"
#include "core/run_time_error.h"
#include "work_fixture.h"

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the umask for the scope of a test and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

}  // namespace

class WorkingFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownFilesAreFoundByAnyName_data();
    void ownFilesAreFoundByAnyName();
    void refusalNamesTheChosenAndTheOwnFile();
    void newFilesFollowTheUmaskRewritesKeepTheirMode_data();
    void newFilesFollowTheUmaskRewritesKeepTheirMode();
};

// How the target is reached: "in:<name>" a name in the working folder, "out:<name>" a name in
// another folder, "hardlink:<own>" / "symlink:<own>" a name in another folder that is a link to
// the own file, "folderlink:<name>" a name under a link to the working folder.
void WorkingFilesTest::ownFilesAreFoundByAnyName_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("own");
    QTest::addRow("the journal") << "in:ocenka2.dat"
                                 << "ocenka2.dat";
    QTest::addRow("another case") << "in:OCENKA2.DAT"
                                  << "OCENKA2.DAT";
    QTest::addRow("a topic file not there yet") << "in:dannye9.dat"
                                                << "dannye9.dat";
    QTest::addRow("a dated copy") << "in:ocenka2-2026-12-22.dat"
                                  << "ocenka2-2026-12-22.dat";
    QTest::addRow("a picture") << "in:clock.bmp"
                               << "clock.bmp";
    QTest::addRow("the lock") << "in:.zachet.lock"
                              << ".zachet.lock";
    QTest::addRow("the change intent") << "in:.zachet-intent"
                                       << ".zachet-intent";
    QTest::addRow("a temporary file") << "in:danye.dat.zachet-a1B2c3"
                                      << "danye.dat.zachet-a1B2c3";
    QTest::addRow("a roundabout path") << "in:sub/../par.dat"
                                       << "par.dat";
    QTest::addRow("a hard link elsewhere") << "hardlink:ocenka2.dat"
                                           << "ocenka2.dat";
    QTest::addRow("a symbolic link elsewhere") << "symlink:par.dat"
                                               << "par.dat";
    QTest::addRow("through a linked folder") << "folderlink:danye.dat"
                                             << "danye.dat";
    QTest::addRow("an export in the folder") << "in:Журнал оценок.csv"
                                             << "";
    QTest::addRow("a test in the folder") << "in:тест.gift"
                                          << "";
    QTest::addRow("a .dat elsewhere") << "out:ocenka2.dat"
                                      << "";
}

void WorkingFilesTest::ownFilesAreFoundByAnyName() {
    QFETCH(QString, target);
    QFETCH(QString, own);
    TempWork work;
    QVERIFY(QDir(work.folder.path()).mkdir(QStringLiteral("sub")));
    work.writeBytes(QStringLiteral("ocenka2.dat"), QByteArray(70, 'j'));
    QTemporaryDir elsewhere;
    const QString kind = target.section(u':', 0, 0);
    const QString name = target.section(u':', 1);
    QString path;
    if (kind == u"in") {
        path = work.folder.path() + u'/' + name;
    } else if (kind == u"out") {
        path = elsewhere.filePath(name);
    } else if (kind == u"hardlink") {
        path = elsewhere.filePath(QStringLiteral("copy.gift"));
        QCOMPARE(::link(native(work.file(name)).constData(), native(path).constData()), 0);
    } else if (kind == u"symlink") {
        path = elsewhere.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(work.file(name), path));
    } else {
        const QString folderLink = elsewhere.filePath(QStringLiteral("work"));
        QVERIFY(QFile::link(work.folder.path(), folderLink));
        path = folderLink + u'/' + name;
    }
    QCOMPARE(own_files::ownFileAt(work.folder, path), own);
}

void WorkingFilesTest::refusalNamesTheChosenAndTheOwnFile() {
    TempWork work;
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("grades.csv"));
    QCOMPARE(::link(native(work.file(QStringLiteral("ocenka2.dat"))).constData(),
                    native(path).constData()),
             0);
    QString message;
    try {
        own_files::refuseOwnFile(work.folder, path);
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("ocenka2.dat")), qPrintable(message));
    // Anything else goes through.
    own_files::refuseOwnFile(work.folder, elsewhere.filePath(QStringLiteral("other.csv")));
}

void WorkingFilesTest::newFilesFollowTheUmaskRewritesKeepTheirMode_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("modeBefore");  // 0: no file before
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("modeAfter");
    QTest::addRow("new, private umask") << 077 << 0 << "replace" << 0600;
    QTest::addRow("new, group umask") << 027 << 0 << "replace" << 0640;
    QTest::addRow("new, usual umask") << 022 << 0 << "replace" << 0644;
    QTest::addRow("new copy, private umask") << 077 << 0 << "copy" << 0600;
    QTest::addRow("new pair, private umask") << 077 << 0 << "replaceAll" << 0600;
    QTest::addRow("private file, usual umask") << 022 << 0600 << "replace" << 0600;
    QTest::addRow("group file, private umask") << 077 << 0640 << "replace" << 0640;
    QTest::addRow("readable file, private umask") << 077 << 0644 << "copy" << 0644;
    QTest::addRow("private pair, no umask") << 0 << 0600 << "replaceAll" << 0600;
}

void WorkingFilesTest::newFilesFollowTheUmaskRewritesKeepTheirMode() {
    QFETCH(int, umask);
    QFETCH(int, modeBefore);
    QFETCH(QString, write);
    QFETCH(int, modeAfter);
    TempWork work;
    const QString path = work.file(QStringLiteral("a.dat"));
    const QString second = work.file(QStringLiteral("b.dat"));
    const QString source = work.file(QStringLiteral("source.dat"));
    work.writeBytes(QStringLiteral("source.dat"), "source");
    if (modeBefore != 0) {
        for (const QString& name : {QStringLiteral("a.dat"), QStringLiteral("b.dat")}) {
            work.writeBytes(name, "old");
            QCOMPARE(::chmod(native(work.file(name)).constData(), mode_t(modeBefore)), 0);
        }
    }
    const Umask mask{mode_t(umask)};
    atomic_write::Failure failure;
    if (write == u"replace") {
        failure = atomic_write::replace(path, "new");
    } else if (write == u"copy") {
        failure = atomic_write::copy(source, path);
    } else {
        failure = atomic_write::replaceAll({{path, QByteArray("new")}, {second, QByteArray("2")}});
        QCOMPARE(modeOf(second), mode_t(modeAfter));
    }
    QVERIFY(!failure);
    QCOMPARE(modeOf(path), mode_t(modeAfter));
}

QTEST_GUILESS_MAIN(WorkingFilesTest)
#include "tst_working_files.moc"
