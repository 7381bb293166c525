#include "core/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace atomic_write {

namespace {

int writeAll(int descriptor, const QByteArray& contents) {
    const char* data = contents.constData();
    qint64 left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// New files get what the umask allows; a replaced file keeps its permissions.
mode_t modeFor(const QByteArray& target) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A written and synced temporary file beside its target, removed unless it took its place.
class StagedFile {
public:
    explicit StagedFile(const QString& path)
        : target_(QFile::encodeName(path)), temporary_(target_ + ".XXXXXX") {}
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept
        : target_(std::move(other.target_)),
          temporary_(std::move(other.temporary_)),
          staged_(other.staged_) {
        other.staged_ = false;
    }
    ~StagedFile() {
        if (staged_) {
            ::unlink(temporary_.constData());
        }
    }

    int write(const QByteArray& contents) {
        const int descriptor = ::mkstemp(temporary_.data());
        if (descriptor < 0) {
            return errno;
        }
        staged_ = true;
        int error = 0;
        if (::fchmod(descriptor, modeFor(target_)) != 0) {
            error = errno;
        }
        if (error == 0) {
            error = writeAll(descriptor, contents);
        }
        if (error == 0 && ::fsync(descriptor) != 0) {
            error = errno;
        }
        if (::close(descriptor) != 0 && error == 0) {
            error = errno;
        }
        return error;
    }

    int takeItsPlace() {
        if (::rename(temporary_.constData(), target_.constData()) != 0) {
            return errno;
        }
        staged_ = false;
        return 0;
    }

private:
    QByteArray target_;
    QByteArray temporary_;
    bool staged_ = false;
};

}  // namespace

Failure replace(const QString& path, const QByteArray& contents) {
    return replaceAll({{path, contents}});
}

Failure replaceAll(const std::vector<FileContents>& files) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    for (const FileContents& file : files) {
        staged.emplace_back(file.path);
        if (const int error = staged.back().write(file.contents)) {
            return {file.path, error};
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const int error = staged[i].takeItsPlace()) {
            return {files[i].path, error};
        }
    }
    return {};
}

Failure writeInPlace(const QString& path, qint64 at, const QByteArray& contents) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {path, errno};
    }
    struct stat before {};
    int error = ::fstat(descriptor, &before) != 0 ? errno : 0;
    if (error == 0 && ::lseek(descriptor, at, SEEK_SET) < 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(descriptor, contents);
        if (error != 0) {
            // No part of a failed write is left behind as a fragment of a record.
            [[maybe_unused]] const int cut = ::ftruncate(descriptor, before.st_size);
        }
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error != 0 ? Failure{path, error} : Failure{};
}

}  // namespace atomic_write
