// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lock_refresh.h"

#include <fcntl.h>
#include <unistd.h>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "app/lock_record.h"

// Owned by the thread and by the refresh together, so that whichever ends last frees it.
struct LockRefresh::Shared {
    QByteArray lockPath;
    QByteArray head;
    std::chrono::milliseconds every;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
};

namespace {

// The record is written over the old one and then cut to its length, so that a reader on another
// computer never finds the file empty. The file is opened anew each time: its own descriptor
// holds no lock, and a lock file removed meanwhile is made again.
void rewrite(LockRefresh::Shared& shared) {
    const int descriptor = ::open(shared.lockPath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return;
    }
    // Opening a file on a hung share may take long: a folder let go meanwhile is not written
    // to. The write happens under the same guard, so that it never lands after the folder is
    // let go and over the next holder's record.
    {
        const std::lock_guard<std::mutex> guard(shared.mutex);
        if (!shared.stop) {
            const QByteArray record = shared.head + lock_record::stamp(std::time(nullptr)) + '\n';
            if (::pwrite(descriptor, record.constData(), static_cast<size_t>(record.size()), 0) ==
                record.size()) {
                [[maybe_unused]] const int cut = ::ftruncate(descriptor, record.size());
            }
        }
    }
    ::close(descriptor);
}

void refreshUntilStopped(const std::shared_ptr<LockRefresh::Shared>& shared) {
    std::unique_lock<std::mutex> guard(shared->mutex);
    while (!shared->wake.wait_for(guard, shared->every, [&] { return shared->stop; })) {
        guard.unlock();
        rewrite(*shared);
        guard.lock();
    }
}

}  // namespace

LockRefresh::LockRefresh(const QByteArray& lockPath, const QByteArray& head,
                         std::chrono::milliseconds every)
    : shared_(std::make_shared<Shared>()) {
    shared_->lockPath = lockPath;
    shared_->head = head;
    shared_->every = every;
    std::thread([shared = shared_] { refreshUntilStopped(shared); }).detach();
}

LockRefresh::~LockRefresh() {
    {
        const std::lock_guard<std::mutex> guard(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
}
