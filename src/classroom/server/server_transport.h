// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class on a PostgreSQL server (schema zachet). The teacher works with plain statements under
// row-level security, so that a teacher sees only its own publications and sessions; a station
// has no table rights and goes through the schema's functions, which keep the keys on the
// server, grade each session there and return the verdict. The class's room (several classes
// on one database) is the server setting zachet.room of the connection.
//
// Calls come from one worker thread; a lost connection makes that call throw and the next one
// connect again. watch() listens on a second connection on a thread of its own.

#include <QString>
#include <memory>
#include <mutex>

#include "classroom/class_transport.h"
#include "classroom/server/class_address.h"
#include "classroom/server/pg_connection.h"

class ServerTransport : public ClassTransport {
public:
    ServerTransport(QString conninfo, class_address::Role role);
    ~ServerTransport() override;

    void claim(const ClassOwner& owner) override;
    void publish(const QString& id, const QByteArray& publication) override;
    void close(const QString& id) override;
    void release(const ClassOwner& owner) override;
    std::vector<QString> waitingSessions() override;
    QByteArray readSession(const QString& id) override;
    void removeSession(const QString& id) override;
    void setAside(const QString& id) override;
    std::vector<QString> setAsideSessions() override;
    std::vector<StationProgress> progress() override;

    std::optional<CurrentPublication> current() override;
    QByteArray readPublication(const QString& id) override;
    std::optional<SessionVerdict> send(const QString& sessionId, const QByteArray& session) override;
    void report(const QString& stationId, const QByteArray& progress) override;
    bool refused(const std::exception& error) const override;

    bool gradesOnServer() const override { return true; }
    void watch(std::function<void()> changed) override;

    // The deadline of each statement (PgConnection's default unless set).
    void setQueryDeadline(std::chrono::milliseconds deadline);

    struct Watcher;

private:
    // The open connection, connected (and the schema checked) first when it is not.
    PgConnection& connection();
    PgResult exec(const QString& sql, const std::vector<PgParam>& params = {});
    // Runs work between BEGIN and COMMIT; a failure rolls back what the connection still holds.
    void inTransaction(const std::function<void()>& work);
    void setWatched(const QString& publicationId);
    QString className() const;
    // How the server's administrator tells the teacher's connections from the stations'.
    QString applicationName() const;

    const QString conninfo_;
    const class_address::Role role_;
    std::mutex mutex_;
    PgConnection connection_;
    QString room_;
    // Made with the transport; its thread starts with the first watch().
    const std::shared_ptr<Watcher> watcher_;
};
