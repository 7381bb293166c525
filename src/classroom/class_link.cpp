// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_link.h"

#include <QPointer>
#include <QSysInfo>
#include <mutex>

#include "classroom/background_queue.h"
#include "classroom/class_names.h"
#include "core/run_time_error.h"

struct ClassLink::ChangeTarget {
    std::mutex mutex;
    QPointer<ClassLink> link;  // read and cleared under mutex only
};

namespace {

constexpr int kPollMilliseconds = 2000;
// Sessions read from the class per change to the working folder.
constexpr int kBatch = 200;

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// A failed write to the working folder: the sessions wait in the class for the next try.
QString notCollected(QString message, bool server) {
    const QString single = QStringLiteral("\nРезультат этого тестирования не записан.");
    if (message.endsWith(single)) {
        message.chop(single.size());
    }
    return message + QStringLiteral("\nРезультаты класса не забраны: они остались %1 и будут "
                                    "забраны при следующей попытке.")
                         .arg(server ? QStringLiteral("на сервере класса")
                                     : QStringLiteral("в папке класса"));
}

QString userName() {
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? qEnvironmentVariable("LOGNAME") : name;
}

QString describe(const collecting::Verdict& verdict) {
    const QString who = verdict.student.isEmpty() ? verdict.id : verdict.student;
    return verdict.computer.isEmpty()
               ? QStringLiteral("%1: %2").arg(who, verdict.reason)
               : QStringLiteral("%1 (%2): %3").arg(who, verdict.computer, verdict.reason);
}

}  // namespace

ClassLink::ClassLink(const WorkFolder& folder, TransportFactory factory, QObject* parent)
    : QObject(parent),
      folder_(folder),
      factory_(std::move(factory)),
      queue_(std::make_unique<BackgroundQueue>(this)),
      changeTarget_(std::make_shared<ChangeTarget>()) {
    changeTarget_->link = this;
    pollTimer_.setInterval(kPollMilliseconds);
    connect(&pollTimer_, &QTimer::timeout, this, &ClassLink::pollStations);
}

ClassLink::~ClassLink() {
    const std::lock_guard lock(changeTarget_->mutex);
    changeTarget_->link = nullptr;
}

// A class that grades on its side is a server's.
bool ClassLink::onServer() const {
    return transport_ && transport_->gradesOnServer();
}

QString ClassLink::unreachable(const QString& message) const {
    return onServer()
               ? QStringLiteral("Сервер класса недоступен: %1").arg(message)
               : QStringLiteral("Папка класса недоступна: %1").arg(message);
}

// The poll every 2 seconds stays: a class that cannot report its changes, or a report lost
// with the connection, is seen at the next poll.
void ClassLink::watchChanges() {
    transport_->watch([target = changeTarget_] {
        const std::lock_guard lock(target->mutex);
        if (ClassLink* link = target->link.data()) {
            QMetaObject::invokeMethod(
                link,
                [link] {
                    link->pollAgain_ = link->polling_;
                    link->pollStations();
                },
                Qt::QueuedConnection);
        }
    });
}

bool ClassLink::busy() const {
    return queue_->pending() > 0;
}

void ClassLink::start(const QString& place) {
    Publication publication;
    try {
        publication = publication::gather(folder_, class_names::newId());
        transport_ = factory_(place);
        place_ = place;
        owner_.teacherId = collecting::teacherId(folder_);
        owner_.computer = QSysInfo::machineHostName();
        owner_.user = userName();
        owner_.publicationId = publication.id;
        owner_.since = QDateTime::currentDateTimeUtc();
        collecting::keepPublication(folder_, publication);
    } catch (const std::exception& error) {
        emit failed(messageOf(error));
        return;
    }
    const auto transport = transport_;
    const ClassOwner owner = owner_;
    const QByteArray bytes = publication::encode(publication);
    const QString id = publication.id;
    queue_->post([this, transport, owner, bytes, id](const BackgroundQueue::Deliver& deliver) {
        try {
            transport->claim(owner);
            transport->publish(id, bytes);
            deliver([this, id] {
                publicationId_ = id;
                emit reachable(true, QString());
                emit started(id);
                pollTimer_.start();
                watchChanges();
                pollStations();
            });
        } catch (const std::exception& error) {
            const QString message = messageOf(error);
            deliver([this, message] {
                // A class that is not ours (or not reached) is not collected from either.
                if (publicationId_.isEmpty()) {
                    transport_.reset();
                }
                emit failed(message);
            });
        }
    });
}

void ClassLink::collect() {
    if (!transport_) {
        emit failed(QStringLiteral("Класс ещё не начат: выберите папку или сервер класса и "
                                   "нажмите «Начать»."));
        return;
    }
    collectThen([this](int taken, const QStringList& setAside, bool) {
        emit collected(taken, setAside);
        pollStations();
    });
}

void ClassLink::collectThen(CollectDone done) {
    // A collecting under way takes in whatever arrives meanwhile: the later caller waits for
    // its end.
    if (collectRun_) {
        collectRun_->done.push_back(std::move(done));
        return;
    }
    collectRun_ = std::make_shared<CollectRun>();
    collectRun_->transport = transport_;
    collectRun_->classIsOurs = !publicationId_.isEmpty();
    collectRun_->done.push_back(std::move(done));
    collectRound();
}

// Read on the worker, record here (one change to the working folder at a time, with the
// others the program makes), then settle on the worker; repeated until nothing is left.
void ClassLink::collectRound() {
    const std::shared_ptr<CollectRun> run = collectRun_;
    queue_->post([this, run](const BackgroundQueue::Deliver& deliver) {
        std::vector<collecting::Fetched> fetched;
        try {
            fetched = collecting::fetch(*run->transport, kBatch, run->left);
        } catch (const std::exception& error) {
            const QString message = messageOf(error);
            deliver([this, message] {
                emit reachable(false, message);
                endCollect(unreachable(message));
            });
            return;
        }
        deliver([this, run, fetched] {
            if (fetched.empty()) {
                emit reachable(true, QString());
                endCollect(QString());
                return;
            }
            std::vector<collecting::Verdict> verdicts;
            try {
                verdicts = collecting::record(folder_, fetched, run->classIsOurs);
            } catch (const std::exception& error) {
                endCollect(notCollected(messageOf(error), onServer()));
                return;
            }
            for (const collecting::Verdict& verdict : verdicts) {
                if (verdict.kind == collecting::Verdict::Kind::Taken) {
                    ++run->taken;
                } else if (verdict.kind == collecting::Verdict::Kind::SetAside) {
                    run->setAside.append(describe(verdict));
                } else if (verdict.kind == collecting::Verdict::Kind::NotOurs) {
                    run->left.insert(verdict.id);
                }
            }
            queue_->post([this, run, verdicts](const BackgroundQueue::Deliver& settled) {
                try {
                    collecting::settle(*run->transport, verdicts);
                    settled([this] { collectRound(); });
                } catch (const std::exception& error) {
                    const QString message = messageOf(error);
                    settled([this, message] {
                        endCollect(unreachable(message));
                    });
                }
            });
        });
    });
}

void ClassLink::endCollect(const QString& failure) {
    const std::shared_ptr<CollectRun> run = std::move(collectRun_);
    collectRun_.reset();
    if (!failure.isEmpty()) {
        emit failed(failure);
    }
    for (const auto& done : run->done) {
        done(run->taken, run->setAside, failure.isEmpty());
    }
}

void ClassLink::finish() {
    if (!transport_ || publicationId_.isEmpty()) {
        emit failed(QStringLiteral("Класс не начат."));
        return;
    }
    const auto transport = transport_;
    const QString id = publicationId_;
    queue_->post([this, transport, id](const BackgroundQueue::Deliver& deliver) {
        try {
            transport->close(id);
            deliver([this] {
                // The class is given up only once every session that arrived is taken: a
                // failed collecting keeps it, and Закончить may be pressed again.
                collectThen([this](int taken, const QStringList& setAside, bool ok) {
                    if (ok) {
                        summarizeAndRelease(taken, setAside);
                    }
                });
            });
        } catch (const std::exception& error) {
            const QString message = messageOf(error);
            deliver([this, message] { emit failed(message); });
        }
    });
}

void ClassLink::summarizeAndRelease(int taken, const QStringList& setAside) {
    const auto transport = transport_;
    const ClassOwner owner = owner_;
    queue_->post([this, transport, owner, taken, setAside](const BackgroundQueue::Deliver& deliver) {
        Summary summary;
        summary.taken = taken;
        summary.setAside = setAside;
        try {
            for (const StationProgress& station : transport->progress()) {
                if (station.state == StationProgress::State::Answering) {
                    summary.running.append(
                        QStringLiteral("%1: %2").arg(station.computer, station.student));
                }
                if (station.unsent > 0) {
                    summary.unsent.append(
                        QStringLiteral("%1 (%2)").arg(station.computer).arg(station.unsent));
                }
            }
            transport->release(owner);
        } catch (const std::exception& error) {
            const QString message = messageOf(error);
            deliver([this, message] { emit failed(message); });
            return;
        }
        deliver([this, summary] {
            publicationId_.clear();
            pollTimer_.stop();
            emit finished(summary);
        });
    });
}

void ClassLink::pollStations() {
    // One poll at a time: a hung share leaves the next ones waiting, not piling up.
    if (!transport_ || polling_) {
        return;
    }
    polling_ = true;
    const auto transport = transport_;
    queue_->post([this, transport](const BackgroundQueue::Deliver& deliver) {
        try {
            auto stations = transport->progress();
            deliver([this, stations] {
                polling_ = false;
                lastStations_ = stations;
                emit reachable(true, QString());
                emit stationsChanged(lastStations_);
                pollAgainIfChanged();
            });
        } catch (const std::exception& error) {
            const QString message = messageOf(error);
            deliver([this, message] {
                polling_ = false;
                emit reachable(false, message);
                pollAgainIfChanged();
            });
        }
    });
}

void ClassLink::pollAgainIfChanged() {
    if (pollAgain_) {
        pollAgain_ = false;
        pollStations();
    }
}
