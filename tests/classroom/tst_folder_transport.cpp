// SPDX-License-Identifier: GPL-3.0-or-later
// The class on a shared folder: publishing, the teacher's claim, sending and reporting with the
// rights a school gives students, the rights new files take, and files that are not what their
// names say.

#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <functional>
#include <thread>

#include "classroom/class_names.h"
#include "classroom/folder_transport.h"
#include "core/run_time_error.h"
#include "file_size_limit.h"

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void setMode(const QString& path, mode_t mode) {
    QCOMPARE(::chmod(native(path).constData(), mode), 0);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

QStringList namesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    return names;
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

// Runs work on a thread of its own that has given up passing over file modes as root may
// (capabilities belong to each thread), so that the folders' modes bind it as they bind a
// student's account, whoever runs the tests. Returns what work returns, or why it could not run.
QString asStudent(const std::function<QString()>& work) {
    QString result;
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) != 0) {
            result = QStringLiteral("capget failed");
            return;
        }
        constexpr quint32 kPassOverModes = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
        const bool mayPassOver = (data[0].effective & kPassOverModes) != 0;
        data[0].effective &= ~kPassOverModes;
        if (mayPassOver && ::syscall(SYS_capset, &header, data) != 0) {
            result = QStringLiteral("capset failed");
            return;
        }
        try {
            result = work();
        } catch (const std::exception& error) {
            result = QString::fromUtf8(error.what());
        }
    });
    thread.join();
    return result;
}

ClassOwner ownerOf(const QString& teacher, const QString& computer, const QString& user) {
    return {teacher, computer, user, class_names::newId(),
            QDateTime(QDate(2027, 1, 2), QTime(9, 30), QTimeZone::utc())};
}

// A class folder in a fresh temporary folder, claimed and published to when a test asks.
struct ClassFolder {
    QTemporaryDir dir;
    QString path = dir.path();
    FolderTransport transport{path};
    ClassOwner teacher = ownerOf(class_names::newId(), QStringLiteral("кабинет-14"),
                                 QStringLiteral("Мария Ивановна"));

    QString file(const QString& name) const { return path + u'/' + name; }
    QString inbox(const QString& name = {}) const {
        return file(class_names::kInboxFolder) + (name.isEmpty() ? QString() : u'/' + name);
    }
    QString progressFolder() const { return file(class_names::kProgressFolder); }
    QString open(const QByteArray& publication) {
        const QString id = class_names::newId();
        teacher.publicationId = id;
        transport.claim(teacher);
        transport.publish(id, publication);
        return id;
    }
};

std::vector<QString> sorted(std::vector<QString> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

class FolderTransportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publishedTestIsReadByItsId();
    void damagedCurrentIsRefusedByName_data();
    void damagedCurrentIsRefusedByName();
    void anotherTeachersClassIsLeftAsItIs_data();
    void anotherTeachersClassIsLeftAsItIs();
    void theSameTeacherClaimsAgainAndReleases();
    void aResentSessionIsStoredOnce();
    void aFailedSendLeavesTheStoredFileAndNoTemporary();
    void stationWorksWithCreateOnlyRights();
    void teacherIsToldWhenTheInboxCannotBeListed();
    void waitingSessionsSkipTemporaryAndStrangeFiles();
    void aSessionSetAsideLeavesTheInbox();
    void unreadableReportsAreLeftOut();
    void filesThatAreNoSessionsAreRefusedByName_data();
    void filesThatAreNoSessionsAreRefusedByName();
    void newFilesTakeTheirRightsFromTheFolder_data();
    void newFilesTakeTheirRightsFromTheFolder();
};

void FolderTransportTest::publishedTestIsReadByItsId() {
    ClassFolder cls;
    QCOMPARE(cls.transport.current(), std::nullopt);

    const QString first = cls.open("first publication");
    const QString second = cls.open(QByteArray("second\0publication", 18));
    QCOMPARE(contentsOf(cls.file(class_names::kCurrentFile)),
             QByteArray("zachet-class 1\n") + second.toLatin1() + "\nopen\n");
    QCOMPARE(cls.transport.current(), (CurrentPublication{second, true}));
    QCOMPARE(cls.transport.readPublication(first), QByteArray("first publication"));
    QCOMPARE(cls.transport.readPublication(second), QByteArray("second\0publication", 18));

    // Closing a publication that is no longer current leaves the current one open.
    cls.transport.close(first);
    QCOMPARE(cls.transport.current(), (CurrentPublication{second, true}));
    cls.transport.close(second);
    QCOMPARE(cls.transport.current(), (CurrentPublication{second, false}));

    QVERIFY_THROWS_EXCEPTION(RunTimeError, cls.transport.readPublication(class_names::newId()));
    QVERIFY_THROWS_EXCEPTION(RunTimeError,
                             cls.transport.readPublication(QStringLiteral("../owner")));
    // A station whose share is gone is told so, not that nothing is published.
    QVERIFY_THROWS_EXCEPTION(RunTimeError,
                             FolderTransport(cls.file(QStringLiteral("gone"))).current());
}

void FolderTransportTest::damagedCurrentIsRefusedByName_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("said");
    const QByteArray id = class_names::newId().toLatin1();
    QTest::addRow("empty") << QByteArray() << "не файл класса";
    QTest::addRow("another program's") << QByteArray("[General]\nfolder=x\n") << "не файл класса";
    QTest::addRow("another version") << "zachet-class 2\n" + id + "\nopen\n"
                                     << "другой версии (2)";
    QTest::addRow("cut short") << "zachet-class 1\n" + id + "\nop"
                               << "повреждён";
    QTest::addRow("no state") << "zachet-class 1\n" + id + "\n"
                              << "повреждён";
    QTest::addRow("unknown state") << "zachet-class 1\n" + id + "\nready\n"
                                   << "повреждён";
    QTest::addRow("a path for an id")
        << QByteArray("zachet-class 1\n../../etc/passwd\nopen\n") << "повреждён";
    QTest::addRow("a line too many") << "zachet-class 1\n" + id + "\nopen\nopen\n"
                                     << "повреждён";
    QTest::addRow("far too long") << "zachet-class 1\n" + id + "\nopen\n" + QByteArray(8192, ' ')
                                  << "больше";
    QTest::addRow("a folder") << QByteArray("<folder>") << "не обычный файл";
}

void FolderTransportTest::damagedCurrentIsRefusedByName() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, said);
    ClassFolder cls;
    const QString current = cls.file(class_names::kCurrentFile);
    if (contents == "<folder>") {
        QVERIFY(QDir(cls.path).mkdir(class_names::kCurrentFile));
    } else {
        writeFile(current, contents);
    }
    try {
        cls.transport.current();
        QFAIL("a damaged current file was taken");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(current)), error.what());
        QVERIFY2(error.message().contains(said), error.what());
    }
}

// The teacher's program that finds the class held by another, or its owner file damaged, is
// refused with a message that names the holder, and changes nothing.
void FolderTransportTest::anotherTeachersClassIsLeftAsItIs_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("said");
    QTest::addRow("another teacher") << false
                                     << QStringList{QStringLiteral("уже ведёт другой учитель"),
                                                    QStringLiteral("компьютер кабинет-14"),
                                                    QStringLiteral("пользователь Мария Ивановна")};
    QTest::addRow("a damaged owner file") << true << QStringList{QStringLiteral("owner")};
}

void FolderTransportTest::anotherTeachersClassIsLeftAsItIs() {
    QFETCH(bool, damaged);
    QFETCH(QStringList, said);
    ClassFolder cls;
    const QString published = cls.open("the first teacher's test");
    const QString ownerFile = cls.file(class_names::kOwnerFile);
    if (damaged) {
        writeFile(ownerFile, "zachet-owner 1\nteacher ");
    }
    const QByteArray ownerBefore = contentsOf(ownerFile);
    // Whatever the claim would make again must stay missing.
    for (const QString& name :
         {class_names::kInboxFolder, class_names::kProgressFolder, class_names::kAsideFolder}) {
        QVERIFY(QDir(cls.file(name)).removeRecursively());
    }

    const ClassOwner other = ownerOf(class_names::newId(), QStringLiteral("учительская"),
                                     QStringLiteral("Пётр Сергеевич"));
    try {
        cls.transport.claim(other);
        QFAIL("a second teacher claimed the class");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(cls.path)) ||
                     error.message().contains(QDir::toNativeSeparators(ownerFile)),
                 error.what());
        for (const QString& part : said) {
            QVERIFY2(error.message().contains(part), error.what());
        }
    }
    cls.transport.release(other);
    QCOMPARE(contentsOf(ownerFile), ownerBefore);
    QCOMPARE(namesIn(cls.path), (QStringList{class_names::kCurrentFile, class_names::kOwnerFile,
                                             class_names::publicationFile(published)}));
}

void FolderTransportTest::theSameTeacherClaimsAgainAndReleases() {
    ClassFolder cls;
    const QString earlier = cls.open("an earlier test of this class");
    const QString current = cls.open("before the restart");
    // The teacher's program started again after a crash, with a new publication.
    ClassOwner again = cls.teacher;
    again.publicationId = class_names::newId();
    again.since = again.since.addSecs(600);
    cls.transport.claim(again);
    const QString ownerFile = cls.file(class_names::kOwnerFile);
    QVERIFY(contentsOf(ownerFile).contains("publication " + again.publicationId.toLatin1()));

    const ClassOwner other = ownerOf(class_names::newId(), QStringLiteral("учительская"),
                                     QStringLiteral("Пётр Сергеевич"));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, cls.transport.claim(other));
    cls.transport.release(again);
    QVERIFY(!QFile::exists(ownerFile));
    // Closing the class leaves only the current publication.
    QVERIFY(!QFile::exists(cls.file(class_names::publicationFile(earlier))));
    QVERIFY(QFile::exists(cls.file(class_names::publicationFile(current))));
    cls.transport.claim(other);
    QVERIFY(contentsOf(ownerFile).contains("Пётр Сергеевич"));
}

void FolderTransportTest::aResentSessionIsStoredOnce() {
    ClassFolder cls;
    cls.open("test");
    const QString id = class_names::newId();
    cls.transport.send(id, "first try");
    cls.transport.send(id, "sent again");
    QCOMPARE(namesIn(cls.inbox()), QStringList{class_names::sessionFile(id)});
    QCOMPARE(cls.transport.waitingSessions(), std::vector<QString>{id});
    QCOMPARE(cls.transport.readSession(id), QByteArray("sent again"));

    cls.transport.removeSession(id);
    QVERIFY(cls.transport.waitingSessions().empty());
    cls.transport.removeSession(id);  // gone already: no error
    QVERIFY_THROWS_EXCEPTION(RunTimeError, cls.transport.readSession(id));
}

void FolderTransportTest::aFailedSendLeavesTheStoredFileAndNoTemporary() {
    ClassFolder cls;
    cls.open("test");
    const QString id = class_names::newId();
    cls.transport.send(id, "stored");
    {
        const FileSizeLimit limit(4096);
        try {
            cls.transport.send(id, QByteArray(8192, 's'));
            QFAIL("a write past the file size limit succeeded");
        } catch (const RunTimeError& error) {
            QVERIFY2(error.message().contains(class_names::sessionFile(id)), error.what());
        }
    }
    QCOMPARE(namesIn(cls.inbox()), QStringList{class_names::sessionFile(id)});
    QCOMPARE(contentsOf(cls.inbox(class_names::sessionFile(id))), QByteArray("stored"));
}

// A school lets students' accounts read the publication and create files in inbox/ and
// progress/, but neither list nor read them.
void FolderTransportTest::stationWorksWithCreateOnlyRights() {
    ClassFolder cls;
    const QString published = cls.open("the published test");
    const QString earlier = class_names::newId();
    cls.transport.send(earlier, "another student's session");
    const QString resent = class_names::newId();
    cls.transport.send(resent, "first try");
    setMode(cls.inbox(class_names::sessionFile(earlier)), 0200);
    setMode(cls.inbox(class_names::sessionFile(resent)), 0200);
    setMode(cls.inbox(), 0300);
    setMode(cls.progressFolder(), 0300);
    setMode(cls.file(class_names::kCurrentFile), 0444);
    setMode(cls.file(class_names::publicationFile(published)), 0444);
    setMode(cls.path, 0555);

    const QString station = class_names::newId();
    const QString fresh = class_names::newId();
    const QString outcome = asStudent([&]() -> QString {
        if (DIR* listing = ::opendir(native(cls.inbox()).constData())) {
            ::closedir(listing);
            return QStringLiteral("the inbox can be listed, so this test shows nothing");
        }
        FolderTransport transport(cls.path);
        if (transport.current() != CurrentPublication{published, true} ||
            transport.readPublication(published) != "the published test") {
            return QStringLiteral("the publication was not read");
        }
        transport.send(fresh, "a new session");
        transport.send(resent, "sent again");
        transport.report(station, "answering");
        transport.report(station, "finished");
        return QStringLiteral("done");
    });
    setMode(cls.path, 0700);
    setMode(cls.inbox(), 0700);
    setMode(cls.progressFolder(), 0700);
    QCOMPARE(outcome, QStringLiteral("done"));

    QCOMPARE(sorted(cls.transport.waitingSessions()), sorted({earlier, resent, fresh}));
    QCOMPARE(namesIn(cls.inbox()).size(), 3);
    setMode(cls.inbox(class_names::sessionFile(resent)), 0600);
    QCOMPARE(cls.transport.readSession(resent), QByteArray("sent again"));
    QCOMPARE(cls.transport.readSession(fresh), QByteArray("a new session"));
    QCOMPARE(namesIn(cls.progressFolder()), QStringList{class_names::stationFile(station)});
    QCOMPARE(contentsOf(cls.progressFolder() + u'/' + class_names::stationFile(station)),
             QByteArray("finished"));
}

void FolderTransportTest::teacherIsToldWhenTheInboxCannotBeListed() {
    ClassFolder cls;
    cls.open("test");
    cls.transport.send(class_names::newId(), "a session");
    setMode(cls.inbox(), 0300);
    const QString said = asStudent([&] {
        cls.transport.waitingSessions();
        return QStringLiteral("listed nothing without a word");
    });
    setMode(cls.inbox(), 0700);
    QVERIFY2(said.contains(QDir::toNativeSeparators(cls.inbox())), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("нет прав на чтение")), qPrintable(said));
}

void FolderTransportTest::waitingSessionsSkipTemporaryAndStrangeFiles() {
    ClassFolder cls;
    cls.open("test");
    const QString id = class_names::newId();
    cls.transport.send(id, "a session");
    const QString fresh = cls.inbox(QStringLiteral("tmp-being-written"));
    const QString stale = cls.inbox(QStringLiteral("tmp-left-by-a-kill"));
    writeFile(fresh, "half");
    writeFile(stale, "half");
    const timeval twoHoursAgo{::time(nullptr) - 7200, 0};
    const timeval times[2] = {twoHoursAgo, twoHoursAgo};
    QCOMPARE(::utimes(native(stale).constData(), times), 0);
    writeFile(cls.inbox(QStringLiteral("session-not-an-id")), "x");
    writeFile(cls.inbox(class_names::sessionFile(id).toUpper()), "x");
    writeFile(cls.inbox(QStringLiteral("notes.txt")), "x");

    QCOMPARE(cls.transport.waitingSessions(), std::vector<QString>{id});
    QVERIFY(QFile::exists(fresh));
    QVERIFY(!QFile::exists(stale));
}

void FolderTransportTest::aSessionSetAsideLeavesTheInbox() {
    ClassFolder cls;
    cls.open("test");
    const QString forged = class_names::newId();
    const QString good = class_names::newId();
    cls.transport.send(forged, "a forged session");
    cls.transport.send(good, "a good session");
    QVERIFY(cls.transport.setAsideSessions().empty());

    cls.transport.setAside(forged);
    QCOMPARE(cls.transport.waitingSessions(), std::vector<QString>{good});
    QCOMPARE(cls.transport.setAsideSessions(), std::vector<QString>{forged});
    QCOMPARE(
        contentsOf(cls.file(class_names::kAsideFolder) + u'/' + class_names::sessionFile(forged)),
        QByteArray("a forged session"));
    cls.transport.setAside(forged);  // gone from the inbox already: no error
    QCOMPARE(cls.transport.setAsideSessions(), std::vector<QString>{forged});
}

void FolderTransportTest::unreadableReportsAreLeftOut() {
    ClassFolder cls;
    cls.open("test");
    StationProgress first;
    first.stationId = class_names::newId();
    first.computer = QStringLiteral("ученик-01");
    first.student = QStringLiteral("Иванов Иван");
    first.state = StationProgress::State::Answering;
    first.question = 3;
    first.questions = 10;
    first.secondsLeft = 95;
    first.updated = QDateTime(QDate(2027, 1, 2), QTime(10, 0), QTimeZone::utc());
    StationProgress second = first;
    second.stationId = class_names::newId();
    second.computer = QStringLiteral("ученик-02");
    second.state = StationProgress::State::Finished;
    second.grade = QStringLiteral("5");
    cls.transport.report(first.stationId, station_progress::encode(first));
    cls.transport.report(second.stationId, station_progress::encode(second));
    cls.transport.report(class_names::newId(), "not a report");
    // A report under another station's name.
    cls.transport.report(class_names::newId(), station_progress::encode(first));

    QCOMPARE(cls.transport.progress(), (std::vector<StationProgress>{first, second}));
}

void FolderTransportTest::filesThatAreNoSessionsAreRefusedByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("a pipe") << "pipe";
    QTest::addRow("a folder") << "folder";
    QTest::addRow("far too large") << "large";
}

void FolderTransportTest::filesThatAreNoSessionsAreRefusedByName() {
    QFETCH(QString, kind);
    ClassFolder cls;
    cls.open("test");
    const QString id = class_names::newId();
    const QString path = cls.inbox(class_names::sessionFile(id));
    if (kind == u"pipe") {
        QCOMPARE(::mkfifo(native(path).constData(), 0666), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64{1} << 30));
    }
    QCOMPARE(cls.transport.waitingSessions(), std::vector<QString>{id});
    try {
        cls.transport.readSession(id);
        QFAIL("a file that is no session was read");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), error.what());
    }
}

// New files are made with the widest mode, so that the class folder's default ACL decides who
// reads them whatever the writer's umask; without an ACL the umask decides.
void FolderTransportTest::newFilesTakeTheirRightsFromTheFolder_data() {
    QTest::addColumn<bool>("withAcl");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addRow("a default ACL over umask 077") << true << 077 << 0664 << 0775;
    QTest::addRow("umask 027 without an ACL") << false << 027 << 0640 << 0750;
}

void FolderTransportTest::newFilesTakeTheirRightsFromTheFolder() {
    QFETCH(bool, withAcl);
    QFETCH(int, mask);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    ClassFolder cls;
    if (withAcl) {
        const QString setfacl = QStringLiteral(ZACHET_SETFACL);
        QProcess process;
        process.start(setfacl, {QStringLiteral("-d"), QStringLiteral("-m"),
                                QStringLiteral("u::rwx,g::rwx,o::r-x"), cls.path});
        QVERIFY(process.waitForFinished(60000));
        if (process.exitCode() != 0) {
            QSKIP("the temporary folder's file system takes no ACL");
        }
    }
    const Umask umask(static_cast<mode_t>(mask));
    const QString published = cls.open("test");
    const QString session = class_names::newId();
    const QString station = class_names::newId();
    cls.transport.send(session, "a session");
    cls.transport.report(station, "a report");

    for (const QString& file :
         {cls.file(class_names::kCurrentFile), cls.file(class_names::kOwnerFile),
          cls.file(class_names::publicationFile(published)),
          cls.inbox(class_names::sessionFile(session)),
          cls.progressFolder() + u'/' + class_names::stationFile(station)}) {
        QCOMPARE(QString::number(modeOf(file), 8), QString::number(fileMode, 8));
    }
    QCOMPARE(QString::number(modeOf(cls.inbox()), 8), QString::number(folderMode, 8));
}

QTEST_GUILESS_MAIN(FolderTransportTest)
#include "tst_folder_transport.moc"
