// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs jobs one at a time, in order, on a thread of its own, so that a share or a network that
// hangs never hangs a window. A job's result comes back with deliver(), which runs a function
// on the owner's (GUI) thread unless the queue is gone by then. Destroying the queue never
// waits: jobs not begun are dropped, and a job stuck in a call is left to end on its own.

#include <QObject>
#include <functional>
#include <memory>

class BackgroundQueue {
public:
    // context: the object on whose thread results are delivered; it must outlive the queue.
    explicit BackgroundQueue(QObject* context);
    ~BackgroundQueue();

    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // A job gets a deliver function to hand results back to the context's thread.
    using Deliver = std::function<void(std::function<void()>)>;
    void post(std::function<void(const Deliver& deliver)> job);
    // Jobs posted and not yet ended.
    int pending() const;

    // The worker thread's share of the queue, which outlives the queue while a job runs.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
