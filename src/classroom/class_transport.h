// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How publications go out to the stations and finished sessions come back. The session logic,
// the testing window and the results files do not know which transport a class uses. Every
// call may block on a share or a network and runs on a worker thread, never the GUI thread;
// a failure throws a RunTimeError whose message says what went wrong for the class window or
// the station's status line.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classroom/station_progress.h"

// Who publishes to a class: only one teacher's program at a time.
struct ClassOwner {
    QString teacherId;  // kept in the teacher's working folder
    QString computer;
    QString user;
    QString publicationId;
    QDateTime since;  // UTC
    bool operator==(const ClassOwner&) const = default;
};

// What a station reads first: the publication in use and whether new students may start.
struct CurrentPublication {
    QString id;
    bool open = false;
    bool operator==(const CurrentPublication&) const = default;
};

// What a server that keeps the keys answers to a finished session: the grade and, for the
// review, each asked question's right answers. Texts are CP1251.
struct SessionVerdict {
    std::string grade;
    // Bank-order bits (bit k-1: bank answer k is right), one per asked question in asking order.
    std::vector<int> keys;
    // Whether each asked question was answered right, in asking order, as the class counted it
    // (an answer code that names an answer twice is never right, whatever was chosen).
    std::vector<bool> rights;
    bool operator==(const SessionVerdict&) const = default;
};

class ClassTransport {
public:
    virtual ~ClassTransport() = default;

    // --- the teacher's program

    // Makes this teacher the class's owner, or confirms it. Throws, naming the computer and
    // user, while another teacher's program holds the class.
    virtual void claim(const ClassOwner& owner) = 0;
    // Stores the encoded publication under its id and makes it the current one, open.
    virtual void publish(const QString& id, const QByteArray& publication) = 0;
    // Marks the current publication closed: stations refuse new students.
    virtual void close(const QString& id) = 0;
    // Gives the class up (Закончить): the owner's claim goes, and so do the publications
    // before the current one.
    virtual void release(const ClassOwner& owner) = 0;
    // The ids of the sessions waiting to be taken, in no particular order.
    virtual std::vector<QString> waitingSessions() = 0;
    virtual QByteArray readSession(const QString& id) = 0;
    // A taken session goes; removing one that is gone already is no error.
    virtual void removeSession(const QString& id) = 0;
    // A session that is not taken is moved where collecting no longer sees it.
    virtual void setAside(const QString& id) = 0;
    virtual std::vector<QString> setAsideSessions() = 0;
    // Every station's last report; a report that cannot be read is left out.
    virtual std::vector<StationProgress> progress() = 0;

    // --- a station

    // The current publication, or none before the first publication.
    virtual std::optional<CurrentPublication> current() = 0;
    virtual QByteArray readPublication(const QString& id) = 0;
    // Stores a finished session under its id, durably before it returns; sending the same id
    // again stores it once. A transport that grades on its side returns its verdict on the
    // stored session; otherwise nothing, as the station graded the session itself.
    virtual std::optional<SessionVerdict> send(const QString& sessionId,
                                               const QByteArray& session) = 0;
    virtual void report(const QString& stationId, const QByteArray& progress) = 0;
    // Whether error, thrown by send(), says that the class read the session and will never
    // store it, so that sending it again cannot help.
    virtual bool refused(const std::exception& /*error*/) const { return false; }

    // Whether the class grades sessions on its side: its stations have no keys and show the
    // grade the class returns.
    virtual bool gradesOnServer() const { return false; }
    // Calls changed, from any thread, whenever the class reports that something changed; a
    // class that cannot tell is polled instead.
    virtual void watch(std::function<void()> changed) { (void)changed; }
};
