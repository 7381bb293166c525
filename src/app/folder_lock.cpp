// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_lock.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "app/lock_record.h"
#include "app/lock_refresh.h"

namespace folder_lock {

namespace {

// Far beyond any record the file holds, so that rewriting the record never touches the lock.
constexpr off_t kLockedByte = off_t(1) << 40;

// File systems whose locks every computer sees: the local ones, whose only computer is this
// one, and the network ones whose servers keep the locks (NFS through its lock manager, SMB/CIFS
// through the server's byte-range locks).
constexpr std::array<std::uint32_t, 25> kLocksReachAll = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC, TMPFS_MAGIC,
    RAMFS_MAGIC, MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC, NILFS_SUPER_MAGIC,
    REISERFS_SUPER_MAGIC, ECRYPTFS_SUPER_MAGIC, ISOFS_SUPER_MAGIC, UDF_SUPER_MAGIC,
    SQUASHFS_MAGIC, CRAMFS_MAGIC,
    0x2FC12FC1,  // ZFS
    0x7366746E,  // NTFS (the kernel's ntfs3; ntfs-3g is a FUSE mount)
    0xCA451A4E,  // bcachefs
    0x3153464A,  // JFS
    0x482B,      // HFS+
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC,
};

QString lockPath(const QString& folderPath) {
    return QDir(folderPath).filePath(kLockFile);
}

enum class ByteLock {
    Held,
    Busy,         // another copy holds it
    Unavailable,  // the file system takes no such locks (NFS without its lock manager, say)
};

ByteLock lockByte(int descriptor) {
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = kLockedByte;
    byte.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(descriptor, F_OFD_SETLK, &byte);
    } while (result == -1 && errno == EINTR);
    if (result == 0) {
        return ByteLock::Held;
    }
    return errno == EAGAIN || errno == EACCES ? ByteLock::Busy : ByteLock::Unavailable;
}

QByteArray readRecord(int descriptor) {
    QByteArray bytes(lock_record::kLongest, Qt::Uninitialized);
    const ssize_t read = ::pread(descriptor, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    bytes.truncate(read > 0 ? static_cast<qsizetype>(read) : 0);
    return bytes;
}

// How long another computer's or user's record keeps the folder taken, on file systems where
// the lock itself may not tell; zero where it does not.
std::chrono::seconds takenFor(const std::optional<lock_record::Record>& record,
                              LockReach reach) {
    if (reach == LockReach::AllComputers || !record || lock_record::isOurs(*record)) {
        return std::chrono::seconds(0);
    }
    return lock_record::freshFor(*record, QDateTime::currentDateTimeUtc(), kFreshFor);
}

// Who holds the folder, for a second copy's message. Written over the old record and then cut
// to its length, so that another computer never finds the file empty. A full disk may keep it
// from being written: the lock itself needs no space.
void writeRecord(int descriptor, const QByteArray& head) {
    const QByteArray record = head + lock_record::stamp(std::time(nullptr)) + '\n';
    if (::pwrite(descriptor, record.constData(), static_cast<size_t>(record.size()), 0) ==
        record.size()) {
        [[maybe_unused]] const int cut = ::ftruncate(descriptor, record.size());
    }
}

}  // namespace

LockReach lockReach(const QString& folderPath) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(folderPath).constData(), &info) != 0) {
        return LockReach::MaybeOneComputer;
    }
    const auto type = static_cast<std::uint32_t>(info.f_type);
    return std::find(kLocksReachAll.begin(), kLocksReachAll.end(), type) != kLocksReachAll.end()
               ? LockReach::AllComputers
               : LockReach::MaybeOneComputer;
}

Lock::Lock(int descriptor) : descriptor_(descriptor) {}

Lock::Lock(int descriptor, std::unique_ptr<LockRefresh> refresh)
    : descriptor_(descriptor), refresh_(std::move(refresh)) {}

Lock::~Lock() {
    refresh_.reset();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::unique_ptr<Lock> take(const QString& folderPath) {
    return take(folderPath, lockReach(folderPath));
}

std::unique_ptr<Lock> take(const QString& folderPath, LockReach reach,
                           std::chrono::milliseconds refreshEvery) {
    const QByteArray path = QFile::encodeName(lockPath(folderPath));
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return std::make_unique<Lock>(-1);
    }
    const ByteLock byte = lockByte(descriptor);
    if (byte == ByteLock::Unavailable) {
        reach = LockReach::MaybeOneComputer;  // only the record protects the folder there
    }
    if (byte == ByteLock::Busy ||
        takenFor(lock_record::parse(readRecord(descriptor)), reach).count() > 0) {
        ::close(descriptor);
        return nullptr;
    }
    const QByteArray head = lock_record::head(std::time(nullptr));
    writeRecord(descriptor, head);
    if (reach == LockReach::AllComputers) {
        return std::make_unique<Lock>(descriptor);
    }
    return std::make_unique<Lock>(descriptor,
                                  std::make_unique<LockRefresh>(path, head, refreshEvery));
}

QString alreadyOpenMessage(const QString& folderPath) {
    return alreadyOpenMessage(folderPath, lockReach(folderPath));
}

QString alreadyOpenMessage(const QString& folderPath, LockReach reach) {
    QFile file(lockPath(folderPath));
    std::optional<lock_record::Record> record;
    if (file.open(QIODevice::ReadOnly)) {
        record = lock_record::parse(file.read(lock_record::kLongest));
    }
    if (!record) {
        return QStringLiteral("Программа уже открыта в этой папке. Вторая копия закрывается.");
    }
    const QString holder =
        QStringLiteral("Программа уже открыта в этой папке: на компьютере %1, пользователем %2, с %3.")
            .arg(record->computer, record->user,
                 QLocale::system().toString(record->since.toLocalTime(), QLocale::ShortFormat));
    if (const auto wait = takenFor(record, reach); wait.count() > 0) {
        // The other computer's program may have stopped without a word: its record goes stale.
        return holder + QStringLiteral(" Если там программа уже закрыта, попробуйте через %1 с.")
                            .arg(wait.count());
    }
    return holder + QStringLiteral(" Вторая копия закрывается.");
}

}  // namespace folder_lock
