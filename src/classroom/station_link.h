// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A station's side of a class: it follows the class's current publication and lays each new one
// into the station's own folder while nobody is answering, sends finished sessions from its
// outbox, and reports its progress. Every class-folder call runs on a worker thread; a class
// folder that vanishes changes nothing for a student who is answering.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "classroom/class_session.h"
#include "classroom/class_transport.h"
#include "classroom/outbox.h"
#include "classroom/publication.h"
#include "core/work_folder.h"

class BackgroundQueue;

class StationLink : public QObject {
    Q_OBJECT
public:
    // stationFolder holds the outbox, the station's id and its copy of the publication (in
    // test/, the folder the testing window works in).
    StationLink(std::shared_ptr<ClassTransport> transport, const QString& stationFolder,
                const QString& computer, QObject* parent = nullptr);
    ~StationLink() override;

    QString stationId() const { return stationId_; }
    QString computer() const { return computer_; }
    // The folder the testing window works in.
    const WorkFolder& testFolder() const { return testFolder_; }

    // Checks the class now and every 2 seconds from then on.
    void begin();

    // Whether a student may start now. Lays the newest publication read into the test folder
    // first. refusal is the message for the student when not.
    bool prepareStart(QString& refusal);

    // A session ended: it is kept in the outbox before anything else, then sent. Returns the
    // id it is kept under. Throws a RunTimeError when it cannot even be kept.
    QString sessionFinished(const FinishedSession& finished);
    // Whether the class grades the sessions: this station has no keys, and each verdict comes
    // with verdictArrived.
    bool gradesOnServer() const { return transport_->gradesOnServer(); }
    // What the station shows the class window; sent with the next report.
    void setProgress(const StationProgress& progress);
    int unsentCount() const;

signals:
    // A line for the station's status bar: the class, the link, unsent sessions.
    void statusChanged(const QString& text);
    // The class graded a session sent from here.
    void verdictArrived(const QString& sessionId, const SessionVerdict& verdict);
    // After each attempt to reach the class: whether finished sessions are left unsent because
    // it could not be reached.
    void sendFailed(bool failed);
    // The class refused the session kept under this id; it lies in the refused folder.
    void sessionRefused(const QString& sessionId);

private:
    void poll();

    std::shared_ptr<ClassTransport> transport_;
    std::unique_ptr<BackgroundQueue> queue_;
    Outbox outbox_;
    QString stationId_;
    QString computer_;
    WorkFolder testFolder_;
    QTimer timer_;
    std::optional<CurrentPublication> current_;
    std::optional<Publication> newest_;   // read from the class, not yet laid
    QString laidId_;
    StationProgress progress_;
    bool reachable_ = false;
    QString lastError_;
    QString refusedId_;  // the current publication, which this station could not take
    QString refusal_;
    int unsent_ = 0;
    bool polling_ = false;    // a poll is under way; cleared when its result arrives
    int sessionsRefused_ = 0;  // in the refused folder beside the outbox
    QString sessionRefusal_;   // the class's reason for its latest refusal since the start
    bool pollAgain_ = false;  // a poll was asked for while one was under way
};
