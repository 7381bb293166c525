// SPDX-License-Identifier: GPL-3.0-or-later
// A class station without windows, for the tests of a whole class on a real folder or server.
//
//   zachet_station_driver CLASS STATION SESSIONS SEED [PAUSE_MS]
//       CLASS is a class folder or a server's connection string
//       waits for the class's publication, sits SESSIONS sessions with random answers through
//       a StationLink (PAUSE_MS between answers), prints each kept session's id on its own
//       line and "student ID NAME" after it, then waits until the outbox is empty; with a class
//       that grades on its side, it prints "verdict ID GRADE" for each verdict and waits for
//       the verdicts on every session it kept too
//   zachet_station_driver --flush CLASS STATION
//       only sends what the outbox holds
//
// Exits 0 when everything was sent, 3 when no session could start, 4 when sessions are left
// unsent or without their verdict (saying which on standard error), 2 on a wrong command line.

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include "classroom/outbox.h"
#include "classroom/server/class_address.h"
#include "classroom/station_link.h"
#include "fakes.h"
#include "sitting.h"

namespace {

constexpr int kWaitMilliseconds = 120000;

// The class's transport, telling its failures: a send that fails as "unsent ID", a look at
// the class that fails as "unreachable".
class SendRecorder : public ClassTransport {
public:
    explicit SendRecorder(std::shared_ptr<ClassTransport> inner) : inner_(std::move(inner)) {}

    void claim(const ClassOwner& owner) override { inner_->claim(owner); }
    void publish(const QString& id, const QByteArray& bytes) override {
        inner_->publish(id, bytes);
    }
    void close(const QString& id) override { inner_->close(id); }
    void release(const ClassOwner& owner) override { inner_->release(owner); }
    std::vector<QString> waitingSessions() override { return inner_->waitingSessions(); }
    QByteArray readSession(const QString& id) override { return inner_->readSession(id); }
    void removeSession(const QString& id) override { inner_->removeSession(id); }
    void setAside(const QString& id) override { inner_->setAside(id); }
    std::vector<QString> setAsideSessions() override { return inner_->setAsideSessions(); }
    std::vector<StationProgress> progress() override { return inner_->progress(); }
    std::optional<CurrentPublication> current() override {
        try {
            return inner_->current();
        } catch (const std::exception&) {
            sitting::say(QStringLiteral("unreachable"));
            throw;
        }
    }
    QByteArray readPublication(const QString& id) override { return inner_->readPublication(id); }
    std::optional<SessionVerdict> send(const QString& sessionId,
                                       const QByteArray& session) override {
        try {
            return inner_->send(sessionId, session);
        } catch (const std::exception&) {
            sitting::say(QStringLiteral("unsent ") + sessionId);
            throw;
        }
    }
    void report(const QString& stationId, const QByteArray& bytes) override {
        inner_->report(stationId, bytes);
    }
    bool gradesOnServer() const override { return inner_->gradesOnServer(); }
    bool refused(const std::exception& error) const override { return inner_->refused(error); }
    void watch(std::function<void()> changed) override { inner_->watch(std::move(changed)); }

private:
    std::shared_ptr<ClassTransport> inner_;
};

QSet<QString> keptIds(const Outbox& box) {
    QSet<QString> ids;
    for (const QString& id : box.ids()) {
        ids.insert(id);
    }
    return ids;
}

int sendAll(StationLink& link, const QSet<QString>& awaitingVerdicts) {
    if (sitting::waitUntil([&] { return link.unsentCount() == 0 && awaitingVerdicts.isEmpty(); },
                           kWaitMilliseconds)) {
        return 0;
    }
    qWarning(
        "station driver: %d sessions unsent, %d without a verdict: %s", link.unsentCount(),
        int(awaitingVerdicts.size()),
        qPrintable(
            QStringList(awaitingVerdicts.begin(), awaitingVerdicts.end()).join(QLatin1Char(' '))));
    return 4;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool flushOnly = !arguments.isEmpty() && arguments.first() == QStringLiteral("--flush");
    if (flushOnly) {
        arguments.removeFirst();
    }
    if (flushOnly ? arguments.size() != 2 : arguments.size() < 4 || arguments.size() > 5) {
        return 2;
    }
    const QString classFolder = arguments[0];
    const QString stationFolder = arguments[1];
    auto transport = std::make_shared<SendRecorder>(
        class_address::openTransport(classFolder, class_address::Role::Station));
    StationLink link(transport, stationFolder, QStringLiteral("station-driver"));
    const Outbox box(QDir(stationFolder).filePath(QStringLiteral("outbox")));
    QSet<QString> awaiting;
    if (transport->gradesOnServer()) {
        awaiting = keptIds(box);
        QObject::connect(
            &link, &StationLink::verdictArrived,
            [&](const QString& id, const SessionVerdict& verdict) {
                awaiting.remove(id);
                sitting::say(
                    QStringLiteral("verdict %1 %2").arg(id, QString::fromLatin1(verdict.grade)));
            });
    }
    link.begin();
    if (flushOnly) {
        return sendAll(link, awaiting);
    }

    const int sessions = arguments[2].toInt();
    const unsigned seed = arguments[3].toUInt();
    const int pauseMilliseconds = arguments.size() > 4 ? arguments[4].toInt() : 0;
    SeededMersenneRandom random(seed);
    for (int n = 1; n <= sessions; ++n) {
        QString refusal;
        if (!sitting::waitUntil([&] { return link.prepareStart(refusal); }, kWaitMilliseconds)) {
            return 3;
        }
        const std::string student = "Student " + std::to_string(seed) + "-" + std::to_string(n);
        // The id the session was kept under, as the link returns it: telling it from what the
        // outbox and the sent list hold before and after would race with the sending thread.
        QString keptId;
        try {
            sitting::sitOnce(
                link.testFolder(), student, random,
                [&](const FinishedSession& finished) { keptId = link.sessionFinished(finished); },
                [&] { sitting::pause(pauseMilliseconds); });
        } catch (const std::exception&) {
            return 3;
        }
        if (!keptId.isEmpty()) {
            const QString& id = keptId;
            sitting::say(id);
            sitting::say(QStringLiteral("student %1 %2").arg(id, QString::fromStdString(student)));
            if (transport->gradesOnServer()) {
                awaiting.insert(id);
            }
        }
    }
    return sendAll(link, awaiting);
}
