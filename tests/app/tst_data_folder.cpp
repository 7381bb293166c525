// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the data folder on the command line and readying it before the program reads it.

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/command_line.h"
#include "app/data_folder.h"

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one. prepare()
// relies on this when it expects fn.dat to be absent.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes the state of the case inside the scratch folder and gives the folder to prepare.
using Setup = std::function<QString(const QDir& scratch)>;

}  // namespace

// Lets the std::function travel through QTest::addColumn and QFETCH, which store column values as
// metatypes.
Q_DECLARE_METATYPE(Setup)

class TestDataFolder : public QObject {
    Q_OBJECT

private:
    // Parent of the case folders, and the place the "user folder" row of parse() expects its data
    // to be.
    QTemporaryDir scratch_;
    QTemporaryDir starting_;

private slots:
    // Fills the starting folder once for all rows. The contents matter later: "grades" is compared
    // byte for byte, the picture by its presence, and "stamp" must not reach a prepared folder.
    void initTestCase() {
        QVERIFY(scratch_.isValid() && starting_.isValid());
        write(starting_.filePath(QStringLiteral("fn.dat")), "grades");
        write(starting_.filePath(QStringLiteral("clock.bmp")), "picture");
        write(starting_.filePath(QStringLiteral("stamp")), "");
    }

    // Each row pairs a state of the folder with two answers: ok tells whether the folder can be
    // used, laid whether the starting files were put into it. A folder already in use is ok
    // without being laid.
    void prepare_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("laid");
        // The file the case put there itself and expects untouched, if any.
        QTest::addColumn<QString>("ownFile");

        // Neither "new" nor "deeper" exists, so preparing has to make both levels.
        QTest::newRow("new folder")
            << Setup([](const QDir& d) { return d.filePath(QStringLiteral("new/deeper")); }) << true
            << true << QString();
        QTest::newRow("empty folder") << Setup([](const QDir& d) {
            d.mkdir(QStringLiteral("empty"));
            return d.filePath(QStringLiteral("empty"));
        }) << true << true << QString();
        // The one row with both a file of its own and a laying: the starting files must arrive and
        // the lock must still hold "1".
        QTest::newRow("a lock left behind is no data") << Setup([](const QDir& d) {
            d.mkdir(QStringLiteral("locked"));
            write(d.filePath(QStringLiteral("locked/.zachet.lock")), "1");
            return d.filePath(QStringLiteral("locked"));
        }) << true << true << QStringLiteral(".zachet.lock");
        // A single data file is enough to count as used. Since fn.dat is not added beside it,
        // reading fn.dat afterwards gives an empty array.
        QTest::newRow("folder with one data file") << Setup([](const QDir& d) {
            d.mkdir(QStringLiteral("used"));
            write(d.filePath(QStringLiteral("used/ocenka2.dat")), "journal");
            return d.filePath(QStringLiteral("used"));
        }) << true << false << QStringLiteral("ocenka2.dat");
        QTest::newRow("unwritable folder") << Setup([](const QDir& d) {
            // Permission bits do not stop root; /proc refuses new files to everyone.
            if (geteuid() == 0) {
                return QStringLiteral("/proc/self");
            }
            d.mkdir(QStringLiteral("closed"));
            QFile::setPermissions(d.filePath(QStringLiteral("closed")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return d.filePath(QStringLiteral("closed"));
        }) << false << false << QString();
        QTest::newRow("a file instead of a folder") << Setup([](const QDir& d) {
            write(d.filePath(QStringLiteral("plain")), "text");
            return d.filePath(QStringLiteral("plain"));
        }) << false << false << QString();
        // A plain file stands where the parent folder would have to be, so the path cannot be
        // created.
        QTest::newRow("folder that cannot be made") << Setup([](const QDir& d) {
            write(d.filePath(QStringLiteral("blocker")), "text");
            return d.filePath(QStringLiteral("blocker/inside"));
        }) << false << false << QString();
    }

    void prepare() {
        QFETCH(Setup, setup);
        QFETCH(bool, ok);
        QFETCH(bool, laid);
        QFETCH(QString, ownFile);

        // The X's are replaced by a unique suffix, so rows start from separate folders and leave
        // nothing for one another.
        QTemporaryDir caseDir(scratch_.filePath(QStringLiteral("case-XXXXXX")));
        const QString folder = setup(QDir(caseDir.path()));
        // Read before prepare() runs, as the comparison at the end needs the bytes from before the
        // call.
        const QByteArray ownBefore =
            ownFile.isEmpty() ? QByteArray() : readAll(QDir(folder).filePath(ownFile));

        const auto outcome = data_folder::prepare(folder, starting_.path());

        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.laid, laid);
        // Every failure and every laying is told, naming the folder; a used folder is quiet.
        QCOMPARE(outcome.message.contains(QDir::toNativeSeparators(folder)), !ok || laid);
        if (ok) {
            const QDir dir(folder);
            // A laid folder holds the starting "grades". A used one has no fn.dat, which readAll()
            // reports as empty, so the same comparison also proves that nothing was added.
            QCOMPARE(readAll(dir.filePath(QStringLiteral("fn.dat"))),
                     laid ? QByteArray("grades") : QByteArray());
            QCOMPARE(dir.exists(QStringLiteral("clock.bmp")), laid);
            QVERIFY(!dir.exists(QStringLiteral("stamp")));
            // The program has to be able to change its copy, so a laid file must be writable. The
            // check is waived where nothing was laid.
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("fn.dat"))).isWritable() || !laid);
            if (!ownFile.isEmpty()) {
                QCOMPARE(readAll(dir.filePath(ownFile)), ownBefore);
            }
        }
        // Gives the owner write permission back on the folder closed by the "unwritable folder"
        // row. Other rows have no such folder, and the failed call is ignored.
        QFile::setPermissions(
            caseDir.filePath(QStringLiteral("closed")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The starting files hold the answers, the password record and the journal: who else may
    // read them is the teacher's umask's to say, even when the installed files are read-only.
    void startingFilesFollowTheUmask_data() {
        QTest::addColumn<int>("mask");
        QTest::addRow("022") << 022;
        QTest::addRow("077") << 077;
        QTest::addRow("027") << 027;
    }

    void startingFilesFollowTheUmask() {
        QFETCH(int, mask);
        QTemporaryDir installed;
        write(installed.filePath(QStringLiteral("ocenka2.dat")), "journal");
        QFile::setPermissions(
            installed.filePath(QStringLiteral("ocenka2.dat")),
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QTemporaryDir folder;
        const mode_t before = ::umask(static_cast<mode_t>(mask));
        const auto outcome = data_folder::prepare(folder.path(), installed.path());
        ::umask(before);
        QVERIFY(outcome.ok && outcome.laid);
        struct stat laid {};
        QCOMPARE(
            ::stat(QFile::encodeName(folder.filePath(QStringLiteral("ocenka2.dat"))).constData(),
                   &laid),
            0);
        QCOMPARE(static_cast<int>(laid.st_mode & 0777), 0666 & ~mask);
        QCOMPARE(readAll(folder.filePath(QStringLiteral("ocenka2.dat"))), QByteArray("journal"));
    }

    // The folder itself is usable, but the starting folder is empty too. With nothing to lay the
    // outcome is a failure, told with the folder's name.
    void emptyFolderWithoutStartingData() {
        QTemporaryDir folder;
        QTemporaryDir nothing;
        const auto outcome = data_folder::prepare(folder.path(), nothing.path());
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.message.contains(QDir::toNativeSeparators(folder.path())));
    }

    // The tests run beside the program, where the build tree lays the starting data as an
    // installation does.
    void startingDataBesideTheBinary() {
        const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/../share/zachet/data"));
        QCOMPARE(data_folder::startingData(), expected);
        QVERIFY(QFileInfo::exists(QDir(expected).filePath(QStringLiteral("par.dat"))));
    }

    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<command_line::Action>("action");
        QTest::addColumn<QString>("folder");

        // A relative folder must come back absolute: "class/7a" becomes the current path followed
        // by "/class/7a".
        const QString here = QDir::currentPath();
        QTest::newRow("nothing") << QStringList{} << command_line::Action::Run << QString();
        QTest::newRow("relative folder")
            << QStringList{QStringLiteral("--folder"), QStringLiteral("class/7a")}
            << command_line::Action::Run << here + QStringLiteral("/class/7a");
        // The expected path holds because parse() points XDG_DATA_HOME at "share" in the scratch
        // folder before parsing.
        QTest::newRow("user folder")
            << QStringList{QStringLiteral("--user-folder")} << command_line::Action::Run
            << scratch_.filePath(QStringLiteral("share/zachet"));
        // The two options exclude each other. This row also uses the "--folder=x" spelling, the
        // value joined by an equals sign.
        QTest::newRow("both folders")
            << QStringList{QStringLiteral("--user-folder"), QStringLiteral("--folder=x")}
            << command_line::Action::Error << QString();
        QTest::newRow("folder without a value")
            << QStringList{QStringLiteral("--folder")} << command_line::Action::Error << QString();
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--colour")} << command_line::Action::Error << QString();
        QTest::newRow("stray word")
            << QStringList{QStringLiteral("work")} << command_line::Action::Error << QString();
        // The value "xcb" belongs to -platform and must be skipped with it; taken alone it would
        // be a stray word and give Error.
        QTest::newRow("version among Qt's options")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"),
                           QStringLiteral("--version")}
            << command_line::Action::Version << QString();
        QTest::newRow("help") << QStringList{QStringLiteral("-h")} << command_line::Action::Help
                              << QString();
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(command_line::Action, action);
        QFETCH(QString, folder);

        qputenv("XDG_DATA_HOME", scratch_.filePath(QStringLiteral("share")).toLocal8Bit());
        const auto options = command_line::parse(QStringList{QStringLiteral("zachet")} + arguments);
        QCOMPARE(options.action, action);
        QCOMPARE(options.folder, folder);
        switch (action) {
            case command_line::Action::Run:
            case command_line::Action::ClassSetup:
                break;
            case command_line::Action::Help:
                QVERIFY(options.text.contains(QStringLiteral("--user-folder")));
                QVERIFY(options.text.contains(QStringLiteral("--folder")));
                break;
            case command_line::Action::Version:
                QVERIFY(QRegularExpression(QStringLiteral("^zachet \\d+\\.\\d+(\\.\\d+)*\n$"))
                            .match(options.text)
                            .hasMatch());
                break;
            case command_line::Action::Error:
                QVERIFY(!options.text.isEmpty());
                break;
        }
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
