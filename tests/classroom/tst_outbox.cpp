// SPDX-License-Identifier: GPL-3.0-or-later
// A station's outbox: sessions kept until the class folder takes them, the station's id, where
// the outbox lies, and the class configuration that names the class folder and the outbox.

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/vfs.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

#include "classroom/class_config.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/folder_transport.h"
#include "classroom/outbox.h"

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& contents) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// Sets a file's modification time to `seconds` after an hour ago.
void setAge(const QString& path, int seconds) {
    const timeval when{::time(nullptr) - 3600 + seconds, 0};
    const timeval times[2] = {when, when};
    QCOMPARE(::utimes(native(path).constData(), times), 0);
}

ClassSession sessionFrom(const QString& computer) {
    ClassSession session;
    session.formatVersion = class_names::kFormatVersion;
    session.id = class_names::newId();
    session.publicationId = class_names::newId();
    session.stationId = class_names::newId();
    session.computer = computer;
    session.finished.journal.studentName = "Ivanov";
    session.finished.journal.grade = "5";
    return session;
}

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name_, value.toUtf8());
    }
    ~ScopedVariable() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

std::vector<QString> sorted(std::vector<QString> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

class OutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptSessionsComeBackOldestFirst();
    void keptSessionsGoWhenTheClassTakesThem();
    void stationIdIsChosenOnce();
    void localDisksAreToldFromShares();
    void systemWideConfigurationWins_data();
    void systemWideConfigurationWins();
    void rememberedFolderGoesToTheUsersOwnFile();
    void stationFolderFollowsTheConfiguration();
};

void OutboxTest::keptSessionsComeBackOldestFirst() {
    QTemporaryDir dir;
    Outbox box(dir.filePath(QStringLiteral("state/zachet/station")));
    const ClassSession newest = sessionFrom(QStringLiteral("ученик-01"));
    ClassSession tiedA = sessionFrom(QStringLiteral("ученик-02"));
    ClassSession tiedB = sessionFrom(QStringLiteral("ученик-03"));
    if (tiedB.id < tiedA.id) {
        std::swap(tiedA, tiedB);
    }
    for (const ClassSession& session : {newest, tiedB, tiedA}) {
        box.keep(session);
    }
    setAge(box.folder() + u'/' + class_names::sessionFile(newest.id), 20);
    setAge(box.folder() + u'/' + class_names::sessionFile(tiedA.id), 10);
    setAge(box.folder() + u'/' + class_names::sessionFile(tiedB.id), 10);
    writeFile(box.folder() + QStringLiteral("/tmp-being-written"), "half");
    writeFile(box.folder() + QStringLiteral("/station-id"), class_names::newId().toLatin1());

    QCOMPARE(box.ids(), (std::vector<QString>{tiedA.id, tiedB.id, newest.id}));
    QCOMPARE(box.read(tiedB.id), class_session::encode(tiedB));

    // Kept again (the same session after a failed send): still one file under its id.
    ClassSession changed = newest;
    changed.computer = QStringLiteral("ученик-09");
    box.keep(changed);
    QCOMPARE(box.read(newest.id), class_session::encode(changed));
    QCOMPARE(box.ids().size(), std::size_t{3});

    box.remove(tiedA.id);
    QCOMPARE(box.ids(), (std::vector<QString>{tiedB.id, newest.id}));
    QVERIFY(box.read(tiedA.id).isEmpty());
    box.remove(tiedA.id);  // gone already: no error
}

void OutboxTest::keptSessionsGoWhenTheClassTakesThem() {
    QTemporaryDir dir;
    Outbox box(dir.filePath(QStringLiteral("outbox")));
    std::vector<ClassSession> sessions;
    for (int age = 0; age < 3; ++age) {
        sessions.push_back(sessionFrom(QStringLiteral("ученик-%1").arg(age)));
        box.keep(sessions.back());
        setAge(box.folder() + u'/' + class_names::sessionFile(sessions.back().id), age);
    }
    std::vector<QString> ids;
    for (const ClassSession& session : sessions) {
        ids.push_back(session.id);
    }

    // The share is gone: everything stays kept.
    const QString classFolder = dir.filePath(QStringLiteral("class"));
    FolderTransport transport(classFolder);
    outbox::SendOutcome outcome = outbox::sendKept(box, transport);
    QCOMPARE(outcome.sent, 0);
    QCOMPARE(outcome.left, 3);
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(box.ids(), ids);

    // Back, but the second session's name is taken by a folder: the first goes, and sending
    // stops there.
    QVERIFY(QDir().mkdir(classFolder));
    transport.claim({class_names::newId(), QStringLiteral("кабинет-14"), QStringLiteral("teacher"),
                     class_names::newId(), QDateTime::currentDateTimeUtc()});
    const QString blocked =
        classFolder + QStringLiteral("/inbox/") + class_names::sessionFile(ids[1]);
    QVERIFY(QDir().mkdir(blocked));
    outcome = outbox::sendKept(box, transport);
    QCOMPARE(outcome.sent, 1);
    QCOMPARE(outcome.left, 2);
    QVERIFY2(outcome.error.contains(class_names::sessionFile(ids[1])), qPrintable(outcome.error));
    QCOMPARE(box.ids(), (std::vector<QString>{ids[1], ids[2]}));

    QVERIFY(QDir().rmdir(blocked));
    outcome = outbox::sendKept(box, transport);
    QCOMPARE(outcome.sent, 2);
    QCOMPARE(outcome.left, 0);
    QVERIFY(outcome.error.isEmpty());
    QVERIFY(box.ids().empty());
    QCOMPARE(sorted(transport.waitingSessions()), sorted(ids));
    for (const ClassSession& session : sessions) {
        QCOMPARE(transport.readSession(session.id), class_session::encode(session));
    }
}

void OutboxTest::stationIdIsChosenOnce() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("state/zachet/station"));
    // Two programs starting at once, on a station folder not made yet.
    constexpr int kRacers = 8;
    std::vector<QString> chosen(kRacers);
    std::vector<QString> failures(kRacers);
    {
        std::vector<std::thread> racers;
        for (int i = 0; i < kRacers; ++i) {
            racers.emplace_back([&, i] {
                try {
                    chosen[std::size_t(i)] = outbox::stationId(folder);
                } catch (const std::exception& error) {
                    failures[std::size_t(i)] = QString::fromUtf8(error.what());
                }
            });
        }
        for (std::thread& racer : racers) {
            racer.join();
        }
    }
    QCOMPARE(failures, std::vector<QString>(kRacers));
    const QString id = chosen.front();
    QVERIFY(class_names::isId(id));
    QCOMPARE(chosen, std::vector<QString>(kRacers, id));
    QCOMPARE(outbox::stationId(folder), id);
    QCOMPARE(QString::fromLatin1(contentsOf(folder + QStringLiteral("/station-id"))).trimmed(), id);
    // The user's state folder is the user's alone.
    QCOMPARE(QFile::permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    // A damaged id, or a link to nowhere in its place, gives way to a new one.
    writeFile(folder + QStringLiteral("/station-id"), "not an id\n");
    const QString fresh = outbox::stationId(folder);
    QVERIFY(class_names::isId(fresh));
    QCOMPARE(outbox::stationId(folder), fresh);
    QVERIFY(QFile::remove(folder + QStringLiteral("/station-id")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")),
                        folder + QStringLiteral("/station-id")));
    const QString afterLink = outbox::stationId(folder);
    QVERIFY(class_names::isId(afterLink));
    QCOMPARE(outbox::stationId(folder), afterLink);
}

void OutboxTest::localDisksAreToldFromShares() {
    QVERIFY(!outbox::isOnLocalDisk(QStringLiteral("/proc")));
    QVERIFY(!outbox::isOnLocalDisk(QStringLiteral("/proc/self/not-a-folder/outbox")));

    // The kernel's own names of a few local kinds, to check what this machine has against.
    QTemporaryDir dir;
    const auto kindOf = [](const QString& path) {
        struct statfs info {};
        return ::statfs(native(path).constData(), &info) == 0 ? info.f_type : 0;
    };
    const std::initializer_list<long> local = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC,
                                               long{BTRFS_SUPER_MAGIC}, TMPFS_MAGIC};
    for (const QString& path : {dir.path(), QStringLiteral("/dev/shm")}) {
        const auto kind = kindOf(path);
        if (std::find(local.begin(), local.end(), kind) != local.end()) {
            QVERIFY2(outbox::isOnLocalDisk(path), qPrintable(path));
        }
    }
    // A folder not made yet lies where the folder above it lies.
    QCOMPARE(outbox::isOnLocalDisk(dir.filePath(QStringLiteral("zachet/station"))),
             outbox::isOnLocalDisk(dir.path()));
}

void OutboxTest::systemWideConfigurationWins_data() {
    QTest::addColumn<QString>("firstSystem");
    QTest::addColumn<QString>("secondSystem");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("found");
    QTest::addRow("the administrator's over the user's") << "/srv/класс"
                                                         << ""
                                                         << "/home/ученик/класс"
                                                         << "/srv/класс";
    QTest::addRow("the first system folder first") << "/srv/a"
                                                   << "/srv/b"
                                                   << ""
                                                   << "/srv/a";
    QTest::addRow("a later system folder") << ""
                                           << "/srv/b"
                                           << "/home/u"
                                           << "/srv/b";
    QTest::addRow("the user's own") << ""
                                    << ""
                                    << "/media/stick/class"
                                    << "/media/stick/class";
    QTest::addRow("none") << ""
                          << ""
                          << ""
                          << "";
}

void OutboxTest::systemWideConfigurationWins() {
    QFETCH(QString, firstSystem);
    QFETCH(QString, secondSystem);
    QFETCH(QString, user);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const ScopedVariable systemDirs(
        "XDG_CONFIG_DIRS",
        dir.filePath(QStringLiteral("etc-a")) + u':' + dir.filePath(QStringLiteral("etc-b")));
    const ScopedVariable userDir("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home-config")));
    const std::pair<QString, QString> files[] = {{QStringLiteral("etc-a"), firstSystem},
                                                 {QStringLiteral("etc-b"), secondSystem},
                                                 {QStringLiteral("home-config"), user}};
    for (const auto& [folder, value] : files) {
        // Every file is there; one without a class folder names only the outbox.
        QSettings settings(dir.filePath(folder) + u'/' + class_config::kConfigFile,
                           QSettings::IniFormat);
        if (!value.isEmpty()) {
            settings.setValue(QStringLiteral("folder"), value);
        }
        settings.setValue(QStringLiteral("outbox"), value + QStringLiteral("/outbox"));
    }
    QCOMPARE(class_config::classFolder(), found);
    QCOMPARE(class_config::outboxFolder(), firstSystem + QStringLiteral("/outbox"));
}

void OutboxTest::rememberedFolderGoesToTheUsersOwnFile() {
    QTemporaryDir dir;
    const ScopedVariable systemDirs("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")));
    const ScopedVariable userDir("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    class_config::rememberClassFolder(QStringLiteral("/media/флешка/класс"));
    QCOMPARE(
        QSettings(dir.filePath(QStringLiteral("config/zachet/class.conf")), QSettings::IniFormat)
            .value(QStringLiteral("folder"))
            .toString(),
        QStringLiteral("/media/флешка/класс"));
    QCOMPARE(class_config::classFolder(), QStringLiteral("/media/флешка/класс"));

    QSettings(dir.filePath(QStringLiteral("etc/zachet/class.conf")), QSettings::IniFormat)
        .setValue(QStringLiteral("folder"), QStringLiteral("/srv/class"));
    QCOMPARE(class_config::classFolder(), QStringLiteral("/srv/class"));

    // A user's configuration that cannot be written stays as it is, and the start goes on.
    writeFile(dir.filePath(QStringLiteral("blocked")), "a file where a folder should be");
    const ScopedVariable blocked("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("blocked")));
    const ScopedVariable noSystem("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("none")));
    class_config::rememberClassFolder(QStringLiteral("/srv/other"));
    QCOMPARE(class_config::classFolder(), QString());
    QCOMPARE(contentsOf(dir.filePath(QStringLiteral("blocked"))),
             QByteArray("a file where a folder should be"));
}

void OutboxTest::stationFolderFollowsTheConfiguration() {
    QTemporaryDir dir;
    const ScopedVariable systemDirs("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")));
    const ScopedVariable userDir("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    const ScopedVariable state("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")));
    QCOMPARE(outbox::defaultStationFolder(), dir.filePath(QStringLiteral("state/zachet/station")));

    // As an administrator writes it by hand: no section, blanks, a comma in the path.
    writeFile(dir.filePath(QStringLiteral("etc/zachet/class.conf")),
              "outbox = /var/spool/zachet/класс 7,8\n");
    QCOMPARE(outbox::defaultStationFolder(), QStringLiteral("/var/spool/zachet/класс 7,8"));
}

QTEST_GUILESS_MAIN(OutboxTest)
#include "tst_outbox.moc"
