// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class on a shared folder (a school's file server, a USB stick, a folder of this computer):
//
//   current              "zachet-class <version>", the current publication's id, open|closed
//   owner                the teacher's program that publishes here, made by exclusive create
//   publication-<id>     one file per publication
//   inbox/session-<id>   one file per finished session
//   progress/station-<id> each station's last report
//   aside/session-<id>   sessions the teacher's program did not take
//
// Every whole file is written under a temporary name in its own folder, synced, renamed and its
// folder synced, so that a reader sees the old file or the new one. A station never lists or
// reads inbox/ or progress/, so those may be write-only for students. New files take their
// rights from the folder (a setgid folder with default ACLs), so the program creates them with
// the widest mode and lets the folder's default ACL and the writer's umask narrow it.

#include "classroom/class_transport.h"

class FolderTransport : public ClassTransport {
public:
    explicit FolderTransport(const QString& classFolder);

    QString folder() const { return folder_; }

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
    std::optional<SessionVerdict> send(const QString& sessionId,
                                       const QByteArray& session) override;
    void report(const QString& stationId, const QByteArray& progress) override;

private:
    QString folder_;
};
