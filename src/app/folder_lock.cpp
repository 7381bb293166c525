// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_lock.h"

#include <QDir>

namespace folder_lock {

std::unique_ptr<QLockFile> take(const QString& folderPath) {
    auto lock = std::make_unique<QLockFile>(QDir(folderPath).filePath(kLockFile));
    // A lock is stale only when the copy that wrote it is gone, however long it has run.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        return nullptr;
    }
    return lock;
}

QString alreadyOpenMessage() {
    return QStringLiteral("Программа уже открыта в этой папке. Вторая копия закрывается.");
}

}  // namespace folder_lock
