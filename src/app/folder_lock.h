// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program per working folder: an open-file-description lock on one byte far
// beyond the end of .zachet.lock, held for the whole run. The system drops it when the program
// ends, however it ends (a crash, a kill, a power cut), so no lock is ever left behind, whichever
// computer the folder was last opened on. The file also records who holds the folder, for the
// message a second copy shows.
//
// Local disks keep their locks, and so do NFS (with its lock manager) and SMB/CIFS mounts (with
// the server's byte-range locks): a lock taken on one computer keeps every other one out. A FUSE
// mount (gvfs, sshfs, smbnetfs) or a file system of a kind not known here may keep a lock on the
// computer that took it only; there the record is also rewritten every 30 s while the program
// runs, and another computer's record younger than 90 s keeps the folder taken. So it is, too,
// where the file system refuses such locks altogether.

#include <QString>
#include <chrono>
#include <memory>

class LockRefresh;

namespace folder_lock {

inline const QString kLockFile = QStringLiteral(".zachet.lock");

inline constexpr std::chrono::seconds kRefreshEvery{30};
// A record not refreshed for this long is of a program that no longer runs.
inline constexpr std::chrono::seconds kFreshFor{90};

// Whether a lock taken on the folder's file system is seen by every computer that mounts it.
enum class LockReach {
    AllComputers,      // local disks, NFS, SMB/CIFS
    MaybeOneComputer,  // FUSE mounts and file systems of unknown kind
};

// The reach of the locks of the file system the folder is on.
LockReach lockReach(const QString& folderPath);

// The held lock; the folder is free again once it is destroyed.
class Lock {
public:
    explicit Lock(int descriptor);
    Lock(int descriptor, std::unique_ptr<LockRefresh> refresh);
    ~Lock();
    // False where no lock file could be opened for writing: the lock guards nothing.
    bool guards() const { return descriptor_ >= 0; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int descriptor_;  // -1 where no lock file can be opened for writing (a read-only folder)
    std::unique_ptr<LockRefresh> refresh_;  // where the lock's reach is one computer only
};

// The folder's lock, or null when another running copy holds it, or, where locks may reach one
// computer only, when another computer's or user's record is still fresh. In a folder where the
// lock file cannot be opened for writing (a read-only folder) the lock comes back holding
// nothing: it guards nothing there, and the program still starts.
std::unique_ptr<Lock> take(const QString& folderPath);
std::unique_ptr<Lock> take(const QString& folderPath, LockReach reach,
                           std::chrono::milliseconds refreshEvery = kRefreshEvery);

// Said when the folder is taken, naming who holds it as far as its record tells, and, for a
// fresh record of another computer on a share whose locks may reach one computer only, how long
// to wait; the second copy then quits.
QString alreadyOpenMessage(const QString& folderPath);
QString alreadyOpenMessage(const QString& folderPath, LockReach reach);

}  // namespace folder_lock
