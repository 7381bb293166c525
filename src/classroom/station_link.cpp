// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/station_link.h"

#include <QDir>

#include "classroom/background_queue.h"
#include "classroom/class_names.h"
#include "core/run_time_error.h"

namespace {

constexpr int kPollMilliseconds = 2000;

const QString kNotStarted =
    QStringLiteral("Учитель ещё не начал тестирование в этом классе. Подождите, пожалуйста.");
const QString kClosed = QStringLiteral(
    "Тестирование в этом классе закончено учителем. Новое тестирование начать нельзя.");

// What one poll of the class found, handed back to the GUI thread.
struct PollResult {
    bool reachable = false;
    QString error;
    std::optional<CurrentPublication> current;
    std::optional<Publication> publication;  // read when current names one not read before
    QString refused;  // the current publication, which could not be taken
    QString refusal;  // why
    std::vector<std::pair<QString, SessionVerdict>> verdicts;
    QString sessionRefusal;  // why the class refused a session sent in this poll
    std::vector<QString> refusedSessions;
};

}  // namespace

StationLink::StationLink(std::shared_ptr<ClassTransport> transport, const QString& stationFolder,
                         const QString& computer, QObject* parent)
    : QObject(parent),
      transport_(std::move(transport)),
      queue_(std::make_unique<BackgroundQueue>(this)),
      outbox_(QDir(stationFolder).filePath(QStringLiteral("outbox"))),
      stationId_(outbox::stationId(stationFolder)),
      computer_(computer),
      testFolder_(QDir(stationFolder).filePath(QStringLiteral("test"))) {
    QDir().mkpath(testFolder_.path());
    unsent_ = static_cast<int>(outbox_.ids().size());
    progress_.stationId = stationId_;
    progress_.computer = computer_;
    timer_.setInterval(kPollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &StationLink::poll);
}

StationLink::~StationLink() = default;

void StationLink::begin() {
    poll();
    timer_.start();
}

bool StationLink::prepareStart(QString& refusal) {
    if (newest_ && (!current_ || newest_->id == current_->id)) {
        publication::layInto(*newest_, testFolder_);
        laidId_ = newest_->id;
        newest_.reset();
    }
    if (current_ && current_->id == refusedId_) {
        refusal = QStringLiteral("Тест, опубликованный учителем, этот компьютер принять не "
                                 "может: %1\nОбратитесь к учителю.")
                      .arg(refusal_);
        return false;
    }
    if (laidId_.isEmpty()) {
        refusal = kNotStarted;
        return false;
    }
    // A class that cannot be reached keeps its last known state: a student may start on the
    // publication laid here while the share is away.
    if (current_ && current_->id == laidId_ && !current_->open) {
        refusal = kClosed;
        return false;
    }
    return true;
}

QString StationLink::sessionFinished(const FinishedSession& finished) {
    ClassSession session;
    session.formatVersion = class_names::kFormatVersion;
    session.id = class_names::newId();
    session.publicationId = laidId_;
    session.stationId = stationId_;
    session.computer = computer_;
    session.finished = finished;
    outbox_.keep(session);
    ++unsent_;
    progress_.unsent = unsent_;
    // Sent now, or right after a poll under way, not at the next tick: the student waits for
    // the grade.
    pollAgain_ = true;
    poll();
    return session.id;
}

void StationLink::setProgress(const StationProgress& progress) {
    progress_ = progress;
    progress_.stationId = stationId_;
    progress_.computer = computer_;
    progress_.unsent = unsent_;
}

int StationLink::unsentCount() const {
    return unsent_;
}

void StationLink::poll() {
    // One poll at a time: a hung share leaves the next ones waiting, not piling up.
    if (polling_) {
        return;
    }
    polling_ = true;
    pollAgain_ = false;
    StationProgress progress = progress_;
    progress.updated = QDateTime::currentDateTimeUtc();
    const QString known = newest_ ? newest_->id : laidId_;
    const QString refused = refusedId_;
    const QString refusal = refusal_;
    const auto transport = transport_;
    const QString outboxFolder = outbox_.folder();
    queue_->post([this, transport, progress, known, refused, refusal, outboxFolder](
                     const BackgroundQueue::Deliver& deliver) {
        auto result = std::make_shared<PollResult>();
        try {
            // Before the teacher's first publication the class has nowhere to send to yet.
            result->current = transport->current();
            result->reachable = true;
            if (result->current) {
                Outbox box(outboxFolder);
                const outbox::SendOutcome sent = outbox::sendKept(box, *transport);
                // The sent sessions are gone from the outbox: their verdicts are told even when
                // the report after them fails.
                result->verdicts = sent.verdicts;
                result->sessionRefusal = sent.refusal;
                result->refusedSessions = sent.refusedIds;
                StationProgress report = progress;
                report.unsent = sent.left;
                transport->report(report.stationId, station_progress::encode(report));
                result->reachable = sent.error.isEmpty();
                result->error = sent.error;
                // A publication this station cannot take (damaged, of a newer format) is read
                // once, not again at every poll, until the class names another one.
                if (result->current->id == refused) {
                    result->refused = refused;
                    result->refusal = refusal;
                } else if (result->current->id != known) {
                    try {
                        Publication read =
                            publication::decode(transport->readPublication(result->current->id));
                        if (read.id != result->current->id) {
                            throw RunTimeError(
                                QStringLiteral("Публикация %1 %2 называет себя другим именем; "
                                               "она не принята.")
                                    .arg(result->current->id,
                                         transport->gradesOnServer()
                                             ? QStringLiteral("на сервере класса")
                                             : QStringLiteral("в папке класса")));
                        }
                        result->publication = std::move(read);
                    } catch (const RunTimeError& error) {
                        result->refused = result->current->id;
                        result->refusal = error.message();
                    }
                }
            }
        } catch (const std::exception& error) {
            result->reachable = false;
            result->error = QString::fromUtf8(error.what());
        }
        deliver([this, result] {
            polling_ = false;
            reachable_ = result->reachable;
            lastError_ = result->error;
            refusedId_ = result->refused;
            refusal_ = result->refusal;
            if (!result->sessionRefusal.isEmpty()) {
                sessionRefusal_ = result->sessionRefusal;
            }
            // Counted again here: a session kept while this poll was sending is still unsent.
            // An outbox that cannot be listed now keeps the last count.
            try {
                unsent_ = static_cast<int>(outbox_.ids().size());
            } catch (const RunTimeError&) {
                reachable_ = false;
            }
            try {
                sessionsRefused_ = static_cast<int>(outbox_.refusedIds().size());
            } catch (const RunTimeError&) {
                // The last count stands: the class itself is no less reachable for this.
            }
            progress_.unsent = unsent_;
            if (result->current) {
                current_ = result->current;
            }
            if (result->publication) {
                newest_ = std::move(result->publication);
            }
            QString status =
                !reachable_          ? QStringLiteral("Класс недоступен: %1").arg(lastError_)
                : !refusal_.isEmpty() ? QStringLiteral("Тест класса не принят: %1").arg(refusal_)
                : current_           ? QStringLiteral("Класс: связь есть")
                                     : QStringLiteral("Класс: учитель ещё не начал тестирование");
            if (sessionsRefused_ > 0) {
                QString reason = sessionRefusal_;
                if (reason.endsWith(u'.')) {
                    reason.chop(1);
                }
                status += QStringLiteral(". Сервер класса не принял результатов: %1%2; они сохранены в "
                                         "папке %3")
                              .arg(sessionsRefused_)
                              .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason),
                                   QDir::toNativeSeparators(outbox_.refusedFolder()));
            }
            if (unsent_ > 0) {
                status += QStringLiteral(". Не отправлено результатов: %1; они будут "
                                         "отправлены, когда %2")
                              .arg(unsent_)
                              .arg(transport_->gradesOnServer()
                                       ? QStringLiteral("сервер класса станет доступен")
                                       : QStringLiteral("папка класса станет доступна"));
            }
            emit statusChanged(QStringLiteral("%1 · %2").arg(computer_, status));
            emit sendFailed(unsent_ > 0 && !reachable_);
            for (const auto& [id, verdict] : result->verdicts) {
                emit verdictArrived(id, verdict);
            }
            for (const QString& id : result->refusedSessions) {
                emit sessionRefused(id);
            }
            // A session kept while this poll was under way is sent now, not at the next tick.
            if (pollAgain_) {
                poll();
            }
        });
    });
}
