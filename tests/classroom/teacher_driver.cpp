// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's program without windows, for the tests of a whole class on a real folder or
// server (CLASS: a class folder or a server's connection string).
//
//   zachet_teacher_driver WORK CLASS OWN SEED STOP
//
// Mends WORK as the program's start does and records the own sessions it kept, publishes WORK's
// active test to CLASS (printing "started <id>"), then collects in rounds, running OWN sessions
// of its own between them through the own outbox (printing "own <student>" after each). Once
// the file STOP exists, it collects once more and exits 0 when that round took everything.
// Exits 3 when the class cannot be started, 4 when a round never ends, 2 on a wrong command line.

#include <QCoreApplication>
#include <QFileInfo>

#include "app/start_mend.h"
#include "classroom/class_link.h"
#include "classroom/outbox.h"
#include "classroom/own_outbox.h"
#include "classroom/server/class_address.h"
#include "fakes.h"
#include "sitting.h"

namespace {

constexpr int kWaitMilliseconds = 120000;

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() != 5) {
        return 2;
    }
    const WorkFolder folder(arguments[0]);
    const QString classFolder = arguments[1];
    const int ownSessions = arguments[2].toInt();
    const unsigned seed = arguments[3].toUInt();
    const QString stopFile = arguments[4];

    start_mend::run(folder);
    Outbox ownBox(own_outbox::folderFor(folder));
    try {
        own_outbox::recordKept(folder, ownBox);
    } catch (const std::exception&) {
        // They stay kept for the next start.
    }

    ClassLink link(folder, [](const QString& place) {
        return class_address::openTransport(place, class_address::Role::Teacher);
    });
    QString publicationId;
    bool failed = false;
    bool roundOver = false;
    QObject::connect(&link, &ClassLink::started, [&](const QString& id) { publicationId = id; });
    QObject::connect(&link, &ClassLink::failed, [&](const QString& message) {
        failed = true;
        qWarning("teacher driver: %s", qPrintable(message));
    });
    QObject::connect(&link, &ClassLink::collected,
                     [&](int, const QStringList&) { roundOver = true; });

    link.start(classFolder);
    if (!sitting::waitUntil([&] { return !publicationId.isEmpty() || failed; },
                            kWaitMilliseconds) ||
        publicationId.isEmpty()) {
        return 3;
    }
    sitting::say(QStringLiteral("started ") + publicationId);

    SeededMersenneRandom random(seed);
    int own = 0;
    for (;;) {
        const bool stopping = QFileInfo::exists(stopFile);
        failed = false;
        roundOver = false;
        link.collect();
        if (!sitting::waitUntil([&] { return roundOver; }, kWaitMilliseconds)) {
            return 4;
        }
        if (stopping && !failed) {
            return 0;
        }
        if (own < ownSessions) {
            ++own;
            const std::string student =
                "Teacher " + std::to_string(seed) + "-" + std::to_string(own);
            try {
                sitting::sitOnce(
                    folder, student, random,
                    [&](const FinishedSession& finished) {
                        own_outbox::recordOrKeep(folder, ownBox, finished);
                    },
                    [] {});
                sitting::say(QStringLiteral("own ") + QString::fromStdString(student));
            } catch (const std::exception&) {
                // Kept in the own outbox: recorded at the next start.
            }
        } else {
            sitting::pause(50);
        }
    }
}
