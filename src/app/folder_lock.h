// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program per working folder: an open-file-description lock on one byte far
// beyond the end of .zachet.lock, held for the whole run. The system drops it when the program
// ends, however it ends (a crash, a kill, a power cut), so no lock is ever left behind, whichever
// computer the folder was last opened on. The file also records who holds the folder, for the
// message a second copy shows.

#include <QString>
#include <memory>

namespace folder_lock {

inline const QString kLockFile = QStringLiteral(".zachet.lock");

// The held lock; the folder is free again once it is destroyed.
class Lock {
public:
    explicit Lock(int descriptor) : descriptor_(descriptor) {}
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int descriptor_;  // -1 where no lock file can be opened for writing (a read-only folder)
};

// The folder's lock, or null when another running copy holds it. In a folder where the lock file
// cannot be opened for writing (a read-only folder) the lock comes back holding nothing: it
// guards nothing there, and the program still starts.
std::unique_ptr<Lock> take(const QString& folderPath);

// Said when the folder is taken, naming who holds it as far as its record tells; the second copy
// then quits.
QString alreadyOpenMessage(const QString& folderPath);

}  // namespace folder_lock
