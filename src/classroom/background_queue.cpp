// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/background_queue.h"

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// What the worker thread and the queue's owner share. The worker holds it too, so that it
// outlives the queue while a job is stuck.
struct BackgroundQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void(const Deliver&)>> jobs;
    QPointer<QObject> context;  // read and cleared under mutex only
    bool stopping = false;
    int pending = 0;
};

namespace {

void runJobs(const std::shared_ptr<BackgroundQueue::Shared>& shared);

}  // namespace

BackgroundQueue::BackgroundQueue(QObject* context) : shared_(std::make_shared<Shared>()) {
    shared_->context = context;
    std::thread(runJobs, shared_).detach();
}

BackgroundQueue::~BackgroundQueue() {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->context = nullptr;
    shared_->jobs.clear();
    shared_->wake.notify_all();
}

void BackgroundQueue::post(std::function<void(const Deliver& deliver)> job) {
    const std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back(std::move(job));
    ++shared_->pending;
    shared_->wake.notify_all();
}

int BackgroundQueue::pending() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

namespace {

void runJobs(const std::shared_ptr<BackgroundQueue::Shared>& shared) {
    // Posting under the mutex keeps the context alive while the event is queued: the queue's
    // owner clears the context under the same mutex before it goes, and Qt drops the events of
    // an object that is deleted.
    const BackgroundQueue::Deliver deliver = [shared](std::function<void()> result) {
        const std::lock_guard lock(shared->mutex);
        if (shared->context) {
            QMetaObject::invokeMethod(shared->context.data(), std::move(result),
                                      Qt::QueuedConnection);
        }
    };
    for (;;) {
        std::function<void(const BackgroundQueue::Deliver&)> job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
            if (shared->stopping) {
                return;
            }
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
        }
        job(deliver);
        // The count drops on the owner's thread after the job's own results, so that pending()
        // there is 0 only once every result has come.
        deliver([shared] {
            const std::lock_guard lock(shared->mutex);
            --shared->pending;
        });
    }
}

}  // namespace
