// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program per working folder: a lock file .zachet.lock in the folder, held for
// the whole run. A lock left by a copy that was killed is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace folder_lock {

inline const QString kLockFile = QStringLiteral(".zachet.lock");

// The folder's lock, or null when another running copy holds it. In a folder where no lock file
// can be made (a read-only folder) the lock comes back unlocked: it guards nothing there, and
// the program still starts.
std::unique_ptr<QLockFile> take(const QString& folderPath);

// Said when the folder is taken; the second copy then quits.
QString alreadyOpenMessage();

}  // namespace folder_lock
