// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's side of a class: publishing the active test, following the stations, taking
// their sessions and closing the class. Every class-folder call runs on a worker thread; the
// results come back as signals on the GUI thread, where the sessions are recorded in the
// working folder. Quitting never waits for a call stuck on a share.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "classroom/class_transport.h"
#include "classroom/collecting.h"
#include "core/work_folder.h"

class BackgroundQueue;

class ClassLink : public QObject {
    Q_OBJECT
public:
    // Makes the transport for a class's address: a folder or a server.
    using TransportFactory = std::function<std::shared_ptr<ClassTransport>(const QString& place)>;

    ClassLink(const WorkFolder& folder, TransportFactory factory, QObject* parent = nullptr);
    ~ClassLink() override;

    // The summary Закончить gives.
    struct Summary {
        int taken = 0;             // sessions taken by this Закончить
        QStringList running;       // stations still answering: "computer: student"
        QStringList unsent;        // stations with sessions in their outbox: "computer (n)"
        QStringList setAside;      // sessions not taken: "student (computer): reason"
    };

    bool isOpen() const { return !publicationId_.isEmpty(); }
    QString place() const { return place_; }
    QString publicationId() const { return publicationId_; }

    // Начать: gathers the active test (a refusal is reported by failed()), claims the class,
    // keeps the teacher's copy and publishes. Ends in started() or failed().
    void start(const QString& place);
    // Забрать результаты: takes every waiting session. Ends in collected() or failed().
    void collect();
    // Закончить: closes the publication, takes what has arrived and gives the class up. Ends
    // in finished() or failed().
    void finish();
    // Whether a call is under way.
    bool busy() const;

signals:
    void started(const QString& publicationId);
    // Every 2 seconds while a class is open, and after each collecting.
    void stationsChanged(const std::vector<StationProgress>& stations);
    void collected(int taken, const QStringList& setAside);
    void finished(const ClassLink::Summary& summary);
    // A refusal or a lost class folder, with the message for the teacher.
    void failed(const QString& message);
    // The class folder was reached (true) or not (false) on the last call.
    void reachable(bool ok, const QString& message);

private:
    void pollStations();
    // Refreshes the stations at once whenever the transport reports a change.
    void watchChanges();
    // A change reported while a poll was under way is seen by one more poll.
    void pollAgainIfChanged();
    bool onServer() const;
    // "Папка класса недоступна: …" or "Сервер класса недоступен: …".
    QString unreachable(const QString& message) const;
    // done learns what was taken and set aside, and whether the collecting went to its end.
    using CollectDone = std::function<void(int taken, QStringList setAside, bool ok)>;
    void collectThen(CollectDone done);
    void collectRound();
    // Ends the collecting under way, telling each caller what it took.
    void endCollect(const QString& failure);
    void summarizeAndRelease(int taken, const QStringList& setAside);

    WorkFolder folder_;
    TransportFactory factory_;
    std::shared_ptr<ClassTransport> transport_;
    std::unique_ptr<BackgroundQueue> queue_;
    QString place_;
    QString publicationId_;
    ClassOwner owner_;
    QTimer pollTimer_;
    std::vector<StationProgress> lastStations_;
    // The collecting under way: what it took so far and who waits for its end.
    struct CollectRun {
        std::shared_ptr<ClassTransport> transport;
        bool classIsOurs = true;
        int taken = 0;
        QStringList setAside;
        std::set<QString> left;  // sessions of another teacher's class, left where they are
        std::vector<CollectDone> done;
    };
    std::shared_ptr<CollectRun> collectRun_;
    bool polling_ = false;  // a poll of the stations is under way
    bool pollAgain_ = false;  // a change was reported while a poll was under way
    // Where the transport's reports of changes go, from whichever thread they come; cleared
    // when the link goes.
    struct ChangeTarget;
    std::shared_ptr<ChangeTarget> changeTarget_;
};
