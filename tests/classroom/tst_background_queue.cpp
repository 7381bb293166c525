// SPDX-License-Identifier: GPL-3.0-or-later
// The worker queue behind every class-folder call: jobs run in order away from the GUI thread,
// results come back on it, and a job stuck on a hung share holds up neither the window nor the
// queue's end.

#include <QtTest>
#include <atomic>
#include <future>
#include <thread>

#include "classroom/background_queue.h"

class BackgroundQueueTest : public QObject {
    Q_OBJECT

private slots:
    void jobsRunInOrderAwayAndResultsComeBackHere() {
        QObject context;
        BackgroundQueue queue(&context);
        const auto guiThread = std::this_thread::get_id();
        std::vector<int> order;
        bool ranHere = false;
        for (int job = 1; job <= 5; ++job) {
            queue.post([&, job, guiThread](const BackgroundQueue::Deliver& deliver) {
                ranHere = ranHere || std::this_thread::get_id() == guiThread;
                deliver([&order, job, guiThread] {
                    QCOMPARE(std::this_thread::get_id(), guiThread);
                    order.push_back(job);
                });
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(queue.pending(), 0, 30000);
        QVERIFY(!ranHere);
        QCOMPARE(order, (std::vector<int>{1, 2, 3, 4, 5}));
    }

    void aStuckJobNeverHoldsUpTheEnd() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto delivered = std::make_shared<std::atomic<bool>>(false);
        auto laterJobRan = std::make_shared<std::atomic<bool>>(false);
        {
            auto context = std::make_unique<QObject>();
            BackgroundQueue queue(context.get());
            queue.post([=](const BackgroundQueue::Deliver& deliver) {
                *started = true;
                released.wait();
                deliver([delivered] { *delivered = true; });
                *finished = true;
            });
            queue.post([=](const BackgroundQueue::Deliver&) { *laterJobRan = true; });
            QTRY_VERIFY_WITH_TIMEOUT(started->load(), 30000);
            // The queue and its context go while the job is stuck: this returns at once.
        }
        release.set_value();
        QTRY_VERIFY_WITH_TIMEOUT(finished->load(), 30000);
        QCoreApplication::processEvents();
        QVERIFY(!delivered->load());
        QVERIFY(!laterJobRan->load());
    }
};

QTEST_GUILESS_MAIN(BackgroundQueueTest)
#include "tst_background_queue.moc"
