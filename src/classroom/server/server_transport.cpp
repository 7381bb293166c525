// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/server_transport.h"

#include <poll.h>
#include <QStringList>
#include <QTimeZone>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <condition_variable>
#include <set>
#include <thread>

#include "bank/question_record.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/publication.h"
#include "classroom/server/server_schema.h"
#include "core/cp1251.h"
#include "core/short_string.h"
#include "settings/settings_records.h"
#include "testing/grading.h"
#include "testing/session_draw.h"

namespace {

constexpr int kLinesPerQuestion = 7;
constexpr int kLineCountSize = 4;
constexpr std::array<int, 4> kBankOrder{1, 2, 3, 4};
// The room of the connection, from its server setting; none is the database's only class.
const QString kRoom = QStringLiteral("coalesce(current_setting('zachet.room', true), '')");
const QString kChannel = QStringLiteral("zachet");

// The bank answers named by a key's answer numbers ("24") as bits: bit k-1 is bank answer k.
int bitsOf(const std::string& numbers) {
    int bits = 0;
    for (const char digit : numbers) {
        if (digit >= '1' && digit <= '4') {
            bits |= 1 << (digit - '1');
        }
    }
    return bits;
}

QString text(const std::string& cp1251Text) {
    return cp1251::decode(cp1251Text);
}

std::string bytesOf(const QString& utf16) {
    return cp1251::encode(utf16);
}

// The publication's questions as the server keeps them, keys included: only the questions a
// station can draw (the line count may hold fewer than the bank).
struct PublishedRows {
    std::vector<int> bankNumbers;
    QStringList questions;
    std::array<QStringList, 4> answers;
    std::vector<int> answerCounts;
    std::vector<int> keys;
    std::vector<int> multi;
    // 0 when the answer code names an answer twice ("113"): never counted right.
    std::vector<int> countable;
    QStringList pictures;
    int questionsPerStudent = 0;
    std::vector<int> low;
    std::vector<int> high;
};

PublishedRows rowsOf(const Publication& publication) {
    PublishedRows rows;
    const QByteArray& bank = publication.bank;
    if (bank.size() % QuestionRecord::kSize != 0 || publication.testSettings.size() < TestSettingsRecord::kSize
        || publication.lineCount.size() < kLineCountSize) {
        throw RunTimeError(QStringLiteral("Публикация повреждена: её вопросы или настройки не читаются."));
    }
    const TestSettingsRecord settings = TestSettingsRecord::decode(publication.testSettings);
    rows.questionsPerStudent = strToInt(settings.questionCount);
    for (const grading::GradeRange& range : grading::parseGradeRanges(
             {settings.grade5Range, settings.grade4Range, settings.grade3Range, settings.grade2Range})) {
        rows.low.push_back(range.low);
        rows.high.push_back(range.high);
    }
    const int lines = qFromLittleEndian<qint32>(publication.lineCount.constData());
    const int drawable = std::min(lines / kLinesPerQuestion, static_cast<int>(bank.size() / QuestionRecord::kSize));
    for (int n = 1; n <= drawable; ++n) {
        const QuestionRecord record = QuestionRecord::decode(bank.constData() + (n - 1) * QuestionRecord::kSize);
        const std::string key = session_draw::sessionKey(record.answerCode, kBankOrder);
        rows.bankNumbers.push_back(n);
        rows.questions << text(record.question);
        for (int k = 1; k <= 4; ++k) {
            rows.answers[static_cast<std::size_t>(k - 1)] << text(record.answer(k));
        }
        rows.answerCounts.push_back(record.answerCount());
        rows.keys.push_back(bitsOf(key));
        rows.multi.push_back(key.size() > 1 ? 1 : 0);
        rows.countable.push_back(key.size() == static_cast<std::size_t>(std::popcount(unsigned(bitsOf(key)))) ? 1 : 0);
        rows.pictures << text(record.pictureName);
    }
    return rows;
}

}  // namespace

// --- the listening connection

struct ServerTransport::Watcher {
    QString conninfo;
    QString applicationName;
    // Guards the fields below; never held while changed() runs, so that changed() may call
    // the transport.
    std::mutex mutex;
    std::condition_variable woken;
    bool stop = false;
    bool ended = false;
    QString watched;
    std::set<QString> seen;
    // Held while changed() runs and while it is replaced, so that once the transport has set
    // stop and taken it, changed() is not running and never runs again.
    std::mutex calling;
    std::function<void()> changed;
    std::thread thread;

    // A notification for the watched publication, or naming one not seen before (a new
    // publication may be this class's), is a change; none watched takes every one.
    bool matters(const QString& payload) {
        const bool first = seen.insert(payload).second;
        return watched.isEmpty() || payload == watched || first;
    }

    void call() {
        std::lock_guard callLock(calling);
        if (running() && changed) {
            changed();
        }
    }

    // Waits up to duration; false when asked to stop.
    bool rest(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex);
        return !woken.wait_for(lock, duration, [this] { return stop; });
    }

    bool running() {
        std::lock_guard lock(mutex);
        return !stop;
    }

    void run() {
        constexpr std::chrono::milliseconds kFirstBackoff{500};
        constexpr std::chrono::milliseconds kLongestBackoff{30'000};
        std::chrono::milliseconds backoff = kFirstBackoff;
        PgConnection listener;
        bool lost = false;
        while (running()) {
            try {
                listener.open(conninfo, applicationName);
                listener.exec(QStringLiteral("LISTEN ") + kChannel);
                backoff = kFirstBackoff;
                if (lost) {
                    call();  // anything may have changed while the server was away
                    lost = false;
                }
                while (running()) {
                    pollfd descriptor{listener.socket(), POLLIN, 0};
                    if (::poll(&descriptor, 1, 250) > 0) {
                        listener.consumeInput();
                    }
                    for (const PgNotification& note : listener.notifications()) {
                        bool matters = false;
                        {
                            std::lock_guard lock(mutex);
                            matters = note.channel == kChannel && this->matters(note.payload);
                        }
                        if (matters) {
                            call();
                        }
                    }
                }
            } catch (const RunTimeError&) {
                listener.close();
                lost = true;
                if (!rest(backoff)) {
                    break;
                }
                backoff = std::min(backoff * 2, kLongestBackoff);
            }
        }
        listener.close();
        std::lock_guard lock(mutex);
        ended = true;
        woken.notify_all();
    }
};

// --- the transport

ServerTransport::ServerTransport(QString conninfo, class_address::Role role)
    : conninfo_(std::move(conninfo)), role_(role), watcher_(std::make_shared<Watcher>()) {
    watcher_->conninfo = conninfo_;
    watcher_->applicationName = applicationName();
}

ServerTransport::~ServerTransport() {
    if (!watcher_->thread.joinable()) {
        return;
    }
    // The listening thread stops within a poll's wait, or a connection attempt's when one is
    // under way; a short wait covers the first, and a thread still connecting is left to end
    // on its own (it holds its own share of the watcher and calls back no more).
    std::unique_lock lock(watcher_->mutex);
    watcher_->stop = true;
    watcher_->woken.notify_all();
    const bool ended = watcher_->woken.wait_for(lock, std::chrono::seconds(2), [this] { return watcher_->ended; });
    lock.unlock();
    // A call under way ends before the transport goes.
    std::lock_guard callLock(watcher_->calling);
    if (ended) {
        watcher_->thread.join();
    } else {
        watcher_->thread.detach();
    }
}

QString ServerTransport::applicationName() const {
    return role_ == class_address::Role::Teacher ? QStringLiteral("zachet-teacher") : QStringLiteral("zachet-station");
}

void ServerTransport::setQueryDeadline(std::chrono::milliseconds deadline) {
    std::lock_guard lock(mutex_);
    connection_.setQueryDeadline(deadline);
}

PgConnection& ServerTransport::connection() {
    if (!connection_.isOpen()) {
        connection_.open(conninfo_, applicationName());
        try {
            server_schema::check(connection_);
            room_ = connection_.exec(QStringLiteral("SELECT ") + kRoom).text(0, 0);
        } catch (...) {
            connection_.close();
            throw;
        }
    }
    return connection_;
}

PgResult ServerTransport::exec(const QString& sql, const std::vector<PgParam>& params) {
    return connection().exec(sql, params);
}

void ServerTransport::inTransaction(const std::function<void()>& work) {
    exec(QStringLiteral("BEGIN"));
    try {
        work();
        connection_.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (connection_.isOpen()) {
            try {
                connection_.exec(QStringLiteral("ROLLBACK"));
            } catch (const RunTimeError&) {
                connection_.close();  // the next call starts afresh
            }
        }
        throw;
    }
}

QString ServerTransport::className() const {
    const QString server = connection_.serverName();
    return room_.isEmpty() ? QStringLiteral("на сервере %1").arg(server)
                           : QStringLiteral("на сервере %1 (кабинет %2)").arg(server, room_);
}

void ServerTransport::setWatched(const QString& publicationId) {
    std::lock_guard lock(watcher_->mutex);
    watcher_->watched = publicationId;
    watcher_->seen.insert(publicationId);
}

void ServerTransport::claim(const ClassOwner& owner) {
    std::lock_guard lock(mutex_);
    const auto holderOf = [this]() -> std::optional<std::pair<bool, ClassOwner>> {
        const PgResult held = exec(QStringLiteral("SELECT owner = session_user, teacher_id, computer, os_user, "
                                                  "extract(epoch FROM since)::bigint FROM zachet.rooms WHERE room = $1"),
                                   {room_});
        if (held.rows() == 0) {
            return std::nullopt;
        }
        ClassOwner holder;
        holder.teacherId = held.text(0, 1);
        holder.computer = held.text(0, 2);
        holder.user = held.text(0, 3);
        holder.since = QDateTime::fromSecsSinceEpoch(held.text(0, 4).toLongLong(), QTimeZone::utc());
        return std::pair{held.boolean(0, 0), holder};
    };
    const auto refuse = [this](const ClassOwner& holder) {
        return RunTimeError(QStringLiteral("Класс %1 уже ведёт другой учитель: компьютер %2, пользователь %3, с %4.")
                                .arg(className(), holder.computer, holder.user,
                                     holder.since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    };
    connection();
    const std::vector<PgParam> mine{room_, owner.teacherId, owner.computer, owner.user,
                                    owner.since.toUTC().toString(Qt::ISODateWithMs), owner.publicationId};
    if (const auto held = holderOf()) {
        if (!held->first || held->second.teacherId != owner.teacherId) {
            throw refuse(held->second);
        }
        // This teacher's program again, after a restart: it names its new publication, once it
        // is stored (a claim comes before its publication, which then names itself).
        exec(QStringLiteral("UPDATE zachet.rooms SET computer = $3, os_user = $4, since = $5::timestamptz, "
                            "publication_id = (SELECT p.id FROM zachet.publications p WHERE p.id = $6) "
                            "WHERE room = $1 AND teacher_id = $2"),
             mine);
        return;
    }
    const PgResult inserted =
        exec(QStringLiteral("INSERT INTO zachet.rooms (room, owner, teacher_id, computer, os_user, since, "
                            "publication_id) VALUES ($1, session_user, $2, $3, $4, $5::timestamptz, "
                            "(SELECT p.id FROM zachet.publications p WHERE p.id = $6)) "
                            "ON CONFLICT (room) DO NOTHING"),
             mine);
    if (inserted.affectedRows() == 0) {
        // Another program claimed the class between the look and the insert.
        if (const auto held = holderOf(); held && (!held->first || held->second.teacherId != owner.teacherId)) {
            throw refuse(held->second);
        }
    }
}

void ServerTransport::publish(const QString& id, const QByteArray& bytes) {
    const Publication publication = publication::decode(bytes);
    const PublishedRows rows = rowsOf(publication);
    const QByteArray stationCopy = publication::encode(publication::withoutKeys(publication));
    std::lock_guard lock(mutex_);
    connection();
    inTransaction([&] {
        // Sent again after a lost answer, the publication is there already and stays as it is.
        const PgResult stored = exec(
            QStringLiteral("INSERT INTO zachet.publications (id, room, owner, test_name, questions_per_student, "
                           "low, high, open, station_copy) VALUES ($1, $2, session_user, $3, $4, "
                           "$5::int[], $6::int[], true, $7) ON CONFLICT (id) DO NOTHING"),
            {id, room_, text(short_string::cut(publication.testName, QuestionRecord::kTextMax)),
             rows.questionsPerStudent, rows.low, rows.high, stationCopy});
        if (stored.affectedRows() == 1) {
            exec(QStringLiteral("INSERT INTO zachet.publication_questions (publication_id, owner, bank_number, "
                                "question, answers, answer_count, key, multi, countable, picture) "
                                "SELECT $1, session_user, n, q, ARRAY[a1, a2, a3, a4], c, k, m <> 0, u <> 0, p "
                                "FROM unnest($2::int[], $3::text[], $4::text[], $5::text[], $6::text[], $7::text[], "
                                "$8::int[], $9::int[], $10::int[], $12::int[], $11::text[]) "
                                "AS t(n, q, a1, a2, a3, a4, c, k, m, u, p)"),
                 {id, rows.bankNumbers, rows.questions, rows.answers[0], rows.answers[1], rows.answers[2],
                  rows.answers[3], rows.answerCounts, rows.keys, rows.multi, rows.pictures, rows.countable});
        } else {
            exec(QStringLiteral("UPDATE zachet.publications SET open = true WHERE id = $1"), {id});
        }
        exec(QStringLiteral("UPDATE zachet.rooms SET publication_id = $1 WHERE room = $2"), {id, room_});
        exec(QStringLiteral("SELECT pg_notify($1, $2)"), {kChannel, id});
    });
    setWatched(id);
}

void ServerTransport::close(const QString& id) {
    std::lock_guard lock(mutex_);
    exec(QStringLiteral("UPDATE zachet.publications SET open = false WHERE id = $1"), {id});
    exec(QStringLiteral("SELECT pg_notify($1, $2)"), {kChannel, id});
}

void ServerTransport::release(const ClassOwner& owner) {
    std::lock_guard lock(mutex_);
    connection();
    inTransaction([&] {
        const PgResult held = exec(QStringLiteral("SELECT 1 FROM zachet.rooms "
                                                  "WHERE room = $1 AND owner = session_user AND teacher_id = $2 "
                                                  "FOR UPDATE"),
                                   {room_, owner.teacherId});
        if (held.rows() == 0) {
            return;  // not ours: left for whoever holds it
        }
        // The publications stay: a station may still keep a session of an older one, which the
        // server can grade only against that publication's keys.
        exec(QStringLiteral("DELETE FROM zachet.rooms WHERE room = $1 AND owner = session_user"), {room_});
    });
}

std::vector<QString> ServerTransport::waitingSessions() {
    std::lock_guard lock(mutex_);
    connection();
    const PgResult found = exec(
        QStringLiteral("SELECT id FROM zachet.sessions WHERE room = $1 AND taken_at IS NULL AND NOT aside"), {room_});
    std::vector<QString> ids;
    for (int row = 0; row < found.rows(); ++row) {
        ids.push_back(found.text(row, 0));
    }
    return ids;
}

QByteArray ServerTransport::readSession(const QString& id) {
    std::lock_guard lock(mutex_);
    const PgResult head = exec(
        QStringLiteral("SELECT publication_id, station_id, computer, student, session_date, statistics_date, "
                       "test_name, grade, questions_per_student FROM zachet.sessions WHERE id = $1"),
        {id});
    if (head.rows() == 0) {
        throw RunTimeError(QStringLiteral("Сеанса %1 нет на сервере класса %2.").arg(id, connection_.serverName()));
    }
    const PgResult answers = exec(QStringLiteral("SELECT bank_number, question, answers, chosen, key, \"right\" "
                                                 "FROM zachet.session_answers WHERE session_id = $1 ORDER BY position"),
                                  {id});
    ClassSession session;
    session.formatVersion = class_names::kFormatVersion;
    session.id = id;
    session.publicationId = head.text(0, 0);
    session.stationId = head.text(0, 1);
    session.computer = head.text(0, 2);
    FinishedSession& finished = session.finished;
    const std::string student = bytesOf(head.text(0, 3));
    const std::string date = bytesOf(head.text(0, 4));
    const std::string statisticsDate = bytesOf(head.text(0, 5));
    const std::string grade = bytesOf(head.text(0, 7));
    finished.journal.date = date;
    finished.journal.studentName = student;
    finished.journal.grade = grade;
    SessionRecord& record = finished.session;
    record.date = short_string::cut(date, SessionRecord::kDateMax);
    record.studentName = short_string::cut(student, SessionRecord::kStudentMax);
    record.testName = short_string::cut(bytesOf(head.text(0, 6)), SessionRecord::kTextMax);
    record.grade = short_string::cut(grade, SessionRecord::kGradeMax);
    record.questionsPerStudent = head.integer(0, 8);
    for (int row = 0; row < answers.rows(); ++row) {
        finished.bankNumbers.push_back(answers.integer(row, 0));
        AskedQuestion asked;
        const std::string question = bytesOf(answers.text(row, 1));
        asked.question = short_string::cut(question, SessionRecord::kTextMax);
        const QStringList texts = answers.texts(row, 2);
        for (qsizetype k = 0; k < std::min<qsizetype>(texts.size(), 4); ++k) {
            asked.answers[static_cast<std::size_t>(k)] = short_string::cut(bytesOf(texts[k]), SessionRecord::kTextMax);
        }
        asked.chosen = static_cast<unsigned char>(answers.integer(row, 3));
        asked.key = static_cast<unsigned char>(answers.integer(row, 4));
        asked.right = answers.boolean(row, 5);
        record.questions.push_back(asked);
        StatisticsRecord statistics;
        statistics.questionText = short_string::cut(question, QuestionRecord::kTextMax);
        statistics.outcome = asked.right ? "y" : "n";
        statistics.sessionDate = statisticsDate;
        finished.statistics.push_back(statistics);
    }
    return class_session::encode(session);
}

void ServerTransport::removeSession(const QString& id) {
    std::lock_guard lock(mutex_);
    // With no retention the taken session goes at once; otherwise it is marked taken and the
    // sessions taken longer ago than the retention go.
    exec(QStringLiteral("WITH kept AS (SELECT retention_days FROM zachet.settings LIMIT 1), "
                        "gone AS (DELETE FROM zachet.sessions WHERE id = $1 AND coalesce((SELECT retention_days "
                        "FROM kept), 0) <= 0 RETURNING id) "
                        "UPDATE zachet.sessions SET taken_at = now() WHERE id = $1 AND taken_at IS NULL "
                        "AND coalesce((SELECT retention_days FROM kept), 0) > 0"),
         {id});
    exec(QStringLiteral("DELETE FROM zachet.sessions WHERE taken_at < now() - make_interval(days => "
                        "(SELECT retention_days FROM zachet.settings LIMIT 1))"));
}

void ServerTransport::setAside(const QString& id) {
    std::lock_guard lock(mutex_);
    exec(QStringLiteral("UPDATE zachet.sessions SET aside = true WHERE id = $1 AND taken_at IS NULL"), {id});
}

std::vector<QString> ServerTransport::setAsideSessions() {
    std::lock_guard lock(mutex_);
    connection();
    const PgResult found = exec(
        QStringLiteral("SELECT id FROM zachet.sessions WHERE room = $1 AND aside AND taken_at IS NULL"), {room_});
    std::vector<QString> ids;
    for (int row = 0; row < found.rows(); ++row) {
        ids.push_back(found.text(row, 0));
    }
    return ids;
}

std::vector<StationProgress> ServerTransport::progress() {
    std::lock_guard lock(mutex_);
    connection();
    const PgResult found = exec(QStringLiteral("SELECT station_id, report FROM zachet.progress WHERE room = $1"), {room_});
    std::vector<StationProgress> stations;
    for (int row = 0; row < found.rows(); ++row) {
        try {
            StationProgress station = station_progress::decode(found.bytes(row, 1));
            // A report under another station's name is nobody's.
            if (station.stationId == found.text(row, 0)) {
                stations.push_back(std::move(station));
            }
        } catch (const RunTimeError&) {
            // A report that cannot be read is left out; the station rewrites it soon.
        }
    }
    std::sort(stations.begin(), stations.end(), [](const auto& a, const auto& b) {
        return std::tie(a.computer, a.stationId) < std::tie(b.computer, b.stationId);
    });
    return stations;
}

std::optional<CurrentPublication> ServerTransport::current() {
    std::optional<CurrentPublication> now;
    {
        std::lock_guard lock(mutex_);
        const PgResult found = exec(QStringLiteral("SELECT publication_id, open FROM zachet.station_current()"));
        if (found.rows() > 0 && !found.isNull(0, 0)) {
            now = CurrentPublication{found.text(0, 0), found.boolean(0, 1)};
        }
    }
    if (now) {
        setWatched(now->id);
    }
    return now;
}

QByteArray ServerTransport::readPublication(const QString& id) {
    std::lock_guard lock(mutex_);
    return exec(QStringLiteral("SELECT zachet.station_publication($1)"), {id}).bytes(0, 0);
}

std::optional<SessionVerdict> ServerTransport::send(const QString& sessionId, const QByteArray& bytes) {
    const ClassSession session = class_session::decode(bytes);
    const FinishedSession& finished = session.finished;
    // Only what the student did goes: the server grades it against the keys it keeps.
    const std::size_t asked = std::min(finished.session.questions.size(), finished.bankNumbers.size());
    std::vector<int> bankNumbers(finished.bankNumbers.begin(), finished.bankNumbers.begin() + static_cast<long>(asked));
    std::vector<int> chosen;
    for (std::size_t i = 0; i < asked; ++i) {
        chosen.push_back(finished.session.questions[i].chosen);
    }
    const QString statisticsDate =
        finished.statistics.empty() ? QString() : text(finished.statistics.front().sessionDate);
    std::lock_guard lock(mutex_);
    const PgResult verdict = exec(
        QStringLiteral("SELECT grade, keys, rights::int[] FROM "
                       "zachet.submit_session($1, $2, $3, $4, $5, $6, $7, $8::int[], $9::int[])"),
        {sessionId, session.publicationId, session.stationId, session.computer, text(finished.journal.studentName),
         text(finished.journal.date), statisticsDate, bankNumbers, chosen});
    if (verdict.rows() == 0) {
        throw RunTimeError(QStringLiteral("Сервер класса %1 не вернул оценку сеанса.").arg(connection_.serverName()));
    }
    const std::vector<int> rights = verdict.integers(0, 2);  // asked as 1 or 0 per question
    return SessionVerdict{bytesOf(verdict.text(0, 0)), verdict.integers(0, 1),
                          std::vector<bool>(rights.begin(), rights.end())};
}

void ServerTransport::report(const QString& stationId, const QByteArray& progress) {
    std::lock_guard lock(mutex_);
    exec(QStringLiteral("SELECT zachet.report_progress($1, $2)"), {stationId, progress});
}

bool ServerTransport::refused(const std::exception& error) const {
    const auto* serverError = dynamic_cast<const ServerError*>(&error);
    return serverError && serverError->isRefusal();
}

void ServerTransport::watch(std::function<void()> changed) {
    {
        std::lock_guard callLock(watcher_->calling);
        watcher_->changed = std::move(changed);
    }
    std::lock_guard lock(watcher_->mutex);
    if (!watcher_->thread.joinable()) {
        watcher_->thread = std::thread([watcher = watcher_] { watcher->run(); });
    }
}
