// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <ctime>

#include "classroom/class_names.h"
#include "core/atomic_write.h"
#include "core/run_time_error.h"
#include "core/system_error_text.h"

namespace class_file_io {

namespace {

constexpr qint64 kStaleTemporaryNs = qint64{3600} * 1000 * 1000 * 1000;
constexpr int kNameTries = 10;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString joined(const QString& folder, const QString& name) {
    return folder + u'/' + name;
}

QString readReason(int errorCode) {
    if (errorCode == EACCES || errorCode == EPERM) {
        return QStringLiteral("нет прав на чтение");
    }
    if (errorCode == ENOENT) {
        return QStringLiteral("файл не найден");
    }
    return system_error_text::reason(errorCode);
}

RunTimeError writeError(const QString& path, int errorCode) {
    return RunTimeError::writeFailed(native(path), system_error_text::reason(errorCode));
}

// Makes a new name in folder durable. A folder that may be written but not read (a student's
// inbox) cannot be opened to be synced; then the file system of the file just written is
// synced as a whole. A file system that cannot sync a folder at all orders its renames itself.
int syncFolderOf(const QString& folder, int fileDescriptor) {
    int error = atomic_write::syncFolder(folder);
    if (error == EACCES && fileDescriptor >= 0) {
        error = ::syncfs(fileDescriptor) == 0 ? 0 : errno;
    }
    return error == EINVAL ? 0 : error;
}

// syncFolderOf() for a file that is closed already: it is opened again only when the folder
// cannot be, and where it cannot be read either, every file system is synced.
int syncFolderOfClosed(const QString& folder, const QString& path) {
    const int error = atomic_write::syncFolder(folder);
    if (error != EACCES) {
        return error == EINVAL ? 0 : error;
    }
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        ::sync();
        return 0;
    }
    const int synced = ::syncfs(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return synced;
}

// The written file under a temporary name in its folder, removed unless it took a name.
class TemporaryFile {
public:
    explicit TemporaryFile(QString folder) : folder_(std::move(folder)) {}
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!path_.isEmpty()) {
            ::unlink(path_.constData());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file and writes every byte, synced; 0 or errno.
    int write(const QByteArray& bytes) {
        for (int attempt = 0; attempt < kNameTries && descriptor_ < 0; ++attempt) {
            const QByteArray path = QFile::encodeName(
                joined(folder_, class_names::kTemporaryPrefix + class_names::newId()));
            descriptor_ = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) {
                path_ = path;
            } else if (errno != EEXIST) {
                return errno;
            }
        }
        if (descriptor_ < 0) {
            return EEXIST;
        }
        if (const int error =
                atomic_write::writeAll(descriptor_, bytes.constData(), bytes.size())) {
            return error;
        }
        return ::fsync(descriptor_) == 0 ? 0 : errno;
    }

    const QByteArray& path() const { return path_; }
    int descriptor() const { return descriptor_; }
    // The file has its name now; it is no longer removed.
    void named() { path_.clear(); }
    // Closes the file; 0 or errno.
    int close() {
        const int error = ::close(descriptor_) == 0 ? 0 : errno;
        descriptor_ = -1;
        return error;
    }

private:
    QString folder_;
    QByteArray path_;
    int descriptor_ = -1;
};

}  // namespace

void writeWhole(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString target = joined(folder, name);
    TemporaryFile file(folder);
    if (const int error = file.write(bytes)) {
        throw writeError(target, error);
    }
    // Closed before the rename: a Samba share reached through smbnetfs refuses to rename a file
    // that is still open ("Device or resource busy").
    if (const int error = file.close()) {
        throw writeError(target, error);
    }
    if (::rename(file.path().constData(), QFile::encodeName(target).constData()) != 0) {
        throw writeError(target, errno);
    }
    file.named();
    if (const int error = syncFolderOfClosed(folder, target)) {
        throw writeError(target, error);
    }
}

bool createNew(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString target = joined(folder, name);
    const QByteArray path = QFile::encodeName(target);
    const int descriptor = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw writeError(target, errno);
    }
    int error = atomic_write::writeAll(descriptor, bytes.constData(), bytes.size());
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = syncFolderOf(folder, descriptor);
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        // A half-written file would hold the name for good.
        ::unlink(path.constData());
        throw writeError(target, error);
    }
    return true;
}

bool publishNew(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString target = joined(folder, name);
    TemporaryFile file(folder);
    if (const int error = file.write(bytes)) {
        throw writeError(target, error);
    }
    if (::link(file.path().constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        if (error == EEXIST) {
            return false;
        }
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
            return createNew(folder, name, bytes);
        }
        throw writeError(target, error);
    }
    // The temporary name goes when the file does; the linked name keeps the contents.
    if (const int error = syncFolderOf(folder, file.descriptor())) {
        throw writeError(target, error);
    }
    return true;
}

std::optional<QByteArray> readWhole(const QString& path, qint64 maxBytes) {
    // Not blocking, so that a pipe put in a file's place cannot hold the reader.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw RunTimeError(QStringLiteral("Не удалось прочитать файл %1: %2.")
                               .arg(native(path), readReason(errno)));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        throw RunTimeError(QStringLiteral("Не удалось прочитать файл %1: %2.")
                               .arg(native(path), readReason(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        throw RunTimeError(
            QStringLiteral("%1 — не обычный файл, он не читается.").arg(native(path)));
    }
    const QString cap = maxBytes % kMiB == 0 ? QStringLiteral("%1 МБ").arg(maxBytes / kMiB)
                                             : QStringLiteral("%1 КБ").arg(maxBytes / kKiB);
    const RunTimeError tooLarge(
        QStringLiteral("Файл %1 больше %2: это не файл программы, он не читается.")
            .arg(native(path), cap));
    if (info.st_size > maxBytes) {
        throw tooLarge;
    }
    // Read to the end, as the file may have grown since fstat; never more than the cap.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                throw tooLarge;
            }
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
        }
        const ssize_t n = ::read(descriptor, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw RunTimeError(QStringLiteral("Не удалось прочитать файл %1: %2.")
                                   .arg(native(path), readReason(errno)));
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

void remove(const QString& folder, const QString& name) {
    const QString target = joined(folder, name);
    if (::unlink(QFile::encodeName(target).constData()) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw RunTimeError(QStringLiteral("Не удалось удалить файл %1: %2.")
                               .arg(native(target), system_error_text::reason(errno)));
    }
    if (const int error = syncFolderOf(folder, -1)) {
        throw RunTimeError(QStringLiteral("Не удалось удалить файл %1: %2.")
                               .arg(native(target), system_error_text::reason(error)));
    }
}

void move(const QString& folder, const QString& name, const QString& toFolder) {
    const QString from = joined(folder, name);
    const auto failed = [&](int error) {
        return RunTimeError(
            QStringLiteral("Не удалось перенести файл %1 в папку %2: %3.")
                .arg(native(from), native(toFolder), system_error_text::reason(error)));
    };
    if (::rename(QFile::encodeName(from).constData(),
                 QFile::encodeName(joined(toFolder, name)).constData()) != 0) {
        if (errno == ENOENT && QFileInfo(toFolder).isDir()) {
            return;
        }
        throw failed(errno);
    }
    for (const QString& changed : {toFolder, folder}) {
        if (const int error = syncFolderOf(changed, -1)) {
            throw failed(error);
        }
    }
}

void makeFolder(const QString& path, unsigned mode) {
    if (::mkdir(QFile::encodeName(path).constData(), mode) == 0) {
        return;
    }
    const int error = errno;
    if (error == EEXIST && QFileInfo(path).isDir()) {
        return;
    }
    throw RunTimeError(QStringLiteral("Не удалось создать папку %1: %2.")
                           .arg(native(path), error == EEXIST
                                                  ? QStringLiteral("это имя занято файлом")
                                                  : system_error_text::reason(error)));
}

std::vector<Entry> filesWithIds(const QString& folder, const QString& prefix) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        throw RunTimeError(QStringLiteral("Не удалось прочитать папку %1: %2.")
                               .arg(native(folder), errno == ENOENT
                                                        ? QStringLiteral("папка не найдена")
                                                        : readReason(errno)));
    }
    struct Closer {
        DIR* listing;
        ~Closer() { ::closedir(listing); }
    } closer{listing};
    const int folderDescriptor = ::dirfd(listing);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;

    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        const bool temporary = name.startsWith(class_names::kTemporaryPrefix);
        QString id;
        if (!temporary && (id = class_names::idIn(name, prefix)).isEmpty()) {
            continue;
        }
        struct stat info {};
        if (::fstatat(folderDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // gone since it was listed
        }
        const qint64 modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        if (temporary) {
            if (nowNs - modifiedNs >= kStaleTemporaryNs) {
                ::unlinkat(folderDescriptor, entry->d_name, 0);
            }
            continue;
        }
        entries.push_back({id, modifiedNs});
    }
    return entries;
}

}  // namespace class_file_io
