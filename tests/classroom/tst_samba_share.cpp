// SPDX-License-Identifier: GPL-3.0-or-later
// The class on a real Samba share: an smbd of the test's own on loopback serves the class folder
// with the rights a school gives, and the teacher's program and a station reach it through
// smbnetfs (FUSE), each with its own account, as they would in a computer room.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "classroom/class_names.h"
#include "classroom/folder_transport.h"
#include "classroom/station_progress.h"
#include "core/run_time_error.h"

namespace {

// Generous: smbd and smbnetfs start within a second here, but a loaded machine is slower.
constexpr int kScriptTimeoutMs = 180 * 1000;

// Whether anything is still mounted at or under folder.
bool mountedUnder(const QString& folder) {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray prefix = QFile::encodeName(folder);
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 1 && fields[1].startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

// The share of samba_share.sh in a temporary folder, stopped whatever happens to the test. A
// watchdog of the script stops it too should this process be killed.
class SambaShare {
public:
    enum class Outcome { Ready, Unavailable, Failed };

    ~SambaShare() {
        if (!started_) {
            return;
        }
        QString said;
        if (run({QStringLiteral("stop"), dir_.path()}, &said) != 0) {
            qWarning("stopping the share: %s", qPrintable(said));
        }
        // Removing the folder through a mount left behind would remove files on the server or
        // hang on it: such a folder stays for whoever looks into it.
        if (mountedUnder(dir_.path())) {
            qWarning("%s is still mounted; left in place", qPrintable(dir_.path()));
            dir_.setAutoRemove(false);
        }
    }

    // Starts the share; message says why it is unavailable or failed.
    Outcome start(QString* message) {
        if (!dir_.isValid()) {
            *message = QStringLiteral("no temporary folder: ") + dir_.errorString();
            return Outcome::Failed;
        }
        started_ = true;
        QString said;
        const int status = run({QStringLiteral("start"), dir_.path(),
                                QString::number(QCoreApplication::applicationPid())},
                               &said);
        if (status == 77) {
            *message = said.trimmed();
            return Outcome::Unavailable;
        }
        if (status != 0) {
            *message = said;
            return Outcome::Failed;
        }
        for (const QString& line : said.split(u'\n')) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0) {
                paths_[line.left(equals)] = line.mid(equals + 1);
            }
        }
        if (teacher().isEmpty() || student().isEmpty() || server().isEmpty()) {
            *message = QStringLiteral("the share's script said: ") + said;
            return Outcome::Failed;
        }
        return Outcome::Ready;
    }

    // The ends of smbd's and smbnetfs's logs, to show what the share did when a test failed.
    QString logTails() const {
        QString tails;
        const QDir logs(dir_.filePath(QStringLiteral("log")));
        for (const QFileInfo& log : logs.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(log.filePath());
            if (file.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lines = file.readAll().split('\n');
                tails += QStringLiteral("--- %1\n").arg(log.fileName()) +
                         QString::fromLocal8Bit(lines.mid(qMax(0, lines.size() - 20)).join('\n')) +
                         u'\n';
            }
        }
        return tails;
    }

    QString teacher() const { return paths_.value(QStringLiteral("teacher")); }
    QString student() const { return paths_.value(QStringLiteral("student")); }
    // The class folder on the server's own disk, where the test looks behind the share.
    QString server() const { return paths_.value(QStringLiteral("server")); }

private:
    // The script's exit status (-1 when it did not end in time); what it printed in said.
    static int run(const QStringList& arguments, QString* said) {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"),
                     QStringList{QStringLiteral(ZACHET_SAMBA_SHARE_SCRIPT)} + arguments);
        const bool ended = script.waitForFinished(kScriptTimeoutMs);
        if (!ended) {
            script.kill();
            script.waitForFinished(kScriptTimeoutMs);
        }
        *said = QString::fromLocal8Bit(script.readAll());
        if (!ended) {
            said->prepend(QStringLiteral("the share's script did not end in time\n"));
            return -1;
        }
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

    QTemporaryDir dir_;
    bool started_ = false;
    QHash<QString, QString> paths_;
};

ClassOwner teacherAt(const QString& publicationId) {
    return {class_names::newId(), QStringLiteral("учительская"), QStringLiteral("teacher1"),
            publicationId, QDateTime(QDate(2027, 1, 2), QTime(9, 30), Qt::UTC)};
}

// Larger than one block of smbnetfs (128 KiB), so that a file crosses several reads and writes.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) {
        byte = char(QRandomGenerator::global()->bounded(256));
    }
    return bytes;
}

StationProgress answering(const QString& stationId) {
    StationProgress progress;
    progress.stationId = stationId;
    progress.computer = QStringLiteral("класс-7");
    progress.student = QStringLiteral("Петров Пётр");
    progress.state = StationProgress::State::Answering;
    progress.question = 3;
    progress.questions = 10;
    progress.secondsLeft = 540;
    progress.updated = QDateTime(QDate(2027, 1, 2), QTime(9, 41, 5), Qt::UTC);
    return progress;
}

bool contains(const std::vector<QString>& ids, const QString& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Every file and folder under the server's class folder, with its size.
QStringList snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath().mid(folder.size()) + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

using StudentCall = std::function<void(FolderTransport&)>;

}  // namespace

Q_DECLARE_METATYPE(StudentCall)

class SambaShareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup() { failed_ = failed_ || QTest::currentTestFailed(); }
    void cleanupTestCase();
    void aStationAndTheTeacherWorkThroughTheirAccounts() {
        failOnError([this] { throughTheAccounts(); });
    }
    void theStudentsAccountIsRefusedTheTeachersPart_data();
    void theStudentsAccountIsRefusedTheTeachersPart() {
        failOnError([this] { refusedToTheStudent(); });
    }
    void aSessionSetAsideLeavesTheInboxOnTheShare() {
        failOnError([this] { setAsideOnTheShare(); });
    }

private:
    // A transport's error ends the test function as a failure that says what the share did.
    static void failOnError(const std::function<void()>& test) {
        try {
            test();
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }
    void throughTheAccounts();
    void refusedToTheStudent();
    void setAsideOnTheShare();

    std::unique_ptr<SambaShare> share_;
    bool failed_ = false;
    std::unique_ptr<FolderTransport> teacher_;
    std::unique_ptr<FolderTransport> station_;
};

void SambaShareTest::initTestCase() {
    share_ = std::make_unique<SambaShare>();
    QString message;
    switch (share_->start(&message)) {
        case SambaShare::Outcome::Unavailable:
            QSKIP(qPrintable(QStringLiteral("the Samba share cannot run here: ") + message));
        case SambaShare::Outcome::Failed:
            QFAIL(qPrintable(QStringLiteral("the Samba share did not start:\n") + message));
        case SambaShare::Outcome::Ready:
            break;
    }
    teacher_ = std::make_unique<FolderTransport>(share_->teacher());
    station_ = std::make_unique<FolderTransport>(share_->student());
}

void SambaShareTest::cleanupTestCase() {
    if (failed_ && share_) {
        qInfo().noquote() << share_->logTails();
    }
    teacher_.reset();
    station_.reset();
    share_.reset();
}

void SambaShareTest::throughTheAccounts() {
    const QString publicationId = class_names::newId();
    const ClassOwner owner = teacherAt(publicationId);
    const QByteArray publication = randomBytes(700 * 1024);
    teacher_->claim(owner);
    // Another teacher's program is told who holds the class: the exclusive create holds on SMB.
    FolderTransport secondTeacher(share_->teacher());
    try {
        secondTeacher.claim(teacherAt(publicationId));
        QFAIL("a second teacher claimed the class");
    } catch (const RunTimeError& error) {
        QVERIFY2(error.message().contains(owner.computer), qPrintable(error.message()));
    }
    teacher_->publish(publicationId, publication);

    QCOMPARE(station_->current(), (CurrentPublication{publicationId, true}));
    QCOMPARE(station_->readPublication(publicationId), publication);

    const QString sessionId = class_names::newId();
    const QByteArray session = randomBytes(300 * 1024);
    station_->send(sessionId, session);
    // A resend after a lost answer writes the same name again.
    station_->send(sessionId, session);
    const QString stationId = class_names::newId();
    station_->report(stationId, station_progress::encode(answering(stationId)));

    const std::vector<QString> waiting = teacher_->waitingSessions();
    QCOMPARE(std::count(waiting.begin(), waiting.end(), sessionId), std::ptrdiff_t{1});
    QCOMPARE(teacher_->readSession(sessionId), session);
    const std::vector<StationProgress> stations = teacher_->progress();
    const auto reported = std::find_if(stations.begin(), stations.end(),
                                       [&](const auto& s) { return s.stationId == stationId; });
    QVERIFY(reported != stations.end());
    QCOMPARE(*reported, answering(stationId));

    teacher_->removeSession(sessionId);
    QVERIFY(!contains(teacher_->waitingSessions(), sessionId));
    QVERIFY(!QFile::exists(share_->server() + u'/' + class_names::kInboxFolder + u'/' +
                           class_names::sessionFile(sessionId)));
    teacher_->removeSession(sessionId);  // gone already: no error

    teacher_->close(publicationId);
    QCOMPARE(station_->current(), (CurrentPublication{publicationId, false}));
    teacher_->release(owner);
    QVERIFY(!QFile::exists(share_->server() + u'/' + class_names::kOwnerFile));
}

void SambaShareTest::theStudentsAccountIsRefusedTheTeachersPart_data() {
    QTest::addColumn<StudentCall>("call");
    QTest::addRow("listing the inbox")
        << StudentCall([](FolderTransport& t) { t.waitingSessions(); });
    QTest::addRow("reading the reports") << StudentCall([](FolderTransport& t) { t.progress(); });
    QTest::addRow("listing what was set aside")
        << StudentCall([](FolderTransport& t) { t.setAsideSessions(); });
    QTest::addRow("claiming the class")
        << StudentCall([](FolderTransport& t) { t.claim(teacherAt(class_names::newId())); });
    QTest::addRow("publishing") << StudentCall([](FolderTransport& t) {
        t.publish(class_names::newId(), QByteArrayLiteral("a forged test"));
    });
}

void SambaShareTest::refusedToTheStudent() {
    QFETCH(StudentCall, call);
    // Something of the teacher's to be refused: a publication and a session in the inbox. The
    // class is not claimed, so that only the share's rights can stop a student's claim.
    const QString publicationId = class_names::newId();
    teacher_->publish(publicationId, QByteArrayLiteral("the teacher's test"));
    const QString sessionId = class_names::newId();
    station_->send(sessionId, QByteArrayLiteral("a session"));
    const QStringList before = snapshot(share_->server());

    QVERIFY_THROWS_EXCEPTION(RunTimeError, call(*station_));
    QCOMPARE(snapshot(share_->server()), before);
    QCOMPARE(station_->current(), (CurrentPublication{publicationId, true}));

    teacher_->removeSession(sessionId);
}

void SambaShareTest::setAsideOnTheShare() {
    const QString taken = class_names::newId();
    const QString strange = class_names::newId();
    station_->send(taken, QByteArrayLiteral("a session"));
    station_->send(strange, QByteArrayLiteral("a session of another teacher's test"));

    teacher_->setAside(strange);
    QVERIFY(contains(teacher_->setAsideSessions(), strange));
    const std::vector<QString> waiting = teacher_->waitingSessions();
    QVERIFY(contains(waiting, taken));
    QVERIFY(!contains(waiting, strange));
    teacher_->removeSession(taken);
}

QTEST_GUILESS_MAIN(SambaShareTest)
#include "tst_samba_share.moc"
