// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/atomic_write.h"

#include "core/change_intent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

namespace atomic_write {

int writeAll(int descriptor, const char* data, qint64 left) {
    while (left > 0) {
        // write() may take fewer bytes than it is given: if 4 of 10 are accepted, the next round
        // offers the remaining 6.
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal came before any byte was written, so the same call can simply be repeated.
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

namespace {

// StagedFile builds its names with this mark and isTemporaryName knows them by it, so
// change_intent::mend can find leftovers.
constexpr char kTemporaryMark[] = ".zachet-";

// A new file of the name, which ends in six X that become letters and digits until the name is
// free, created with mode as open() does (less the umask). -1 and errno when it cannot be made.
int createFree(QByteArray& name, mode_t mode) {
    static constexpr char kCharacters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        for (qsizetype i = name.size() - 6; i < name.size(); ++i) {
            name[i] = kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters) - 1)];
        }
        const int descriptor =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// Only names are prepared here; the file appears in open(). It shares the target's folder because
// rename() cannot cross file systems.
StagedFile::StagedFile(const QString& path)
    : target_(QFile::encodeName(path)), temporary_(target_ + kTemporaryMark + "XXXXXX") {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      staged_(other.staged_),
      descriptor_(other.descriptor_) {
    // The source must give up both, or its destructor would close the descriptor and delete the
    // file that now belong to this object.
    other.staged_ = false;
    other.descriptor_ = -1;
}

StagedFile::~StagedFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (staged_) {
        ::unlink(temporary_.constData());
    }
}

int StagedFile::write(const QByteArray& contents) {
    int error = open();
    if (error == 0) {
        error = writeAll(descriptor_, contents.constData(), contents.size());
    }
    // finish() runs after a failed write too, because it also closes the descriptor.
    return finish(error);
}

int StagedFile::write(const FileContents& file) {
    if (!file.writer) {
        return write(file.contents);
    }
    int error = open();
    if (error == 0) {
        error = file.writer(descriptor_);
    }
    return finish(error);
}

int StagedFile::open() {
    // A new file gets what the umask allows of 0666. A replaced file keeps its permissions: the
    // temporary file is made with no more than those, so that nobody whom the old file kept
    // out can open the new one, and then given them exactly.
    struct stat existing {};
    const bool replacing = ::stat(target_.constData(), &existing) == 0;
    descriptor_ = createFree(temporary_, replacing ? existing.st_mode & 0777 : 0666);
    if (descriptor_ < 0) {
        return errno;
    }
    staged_ = true;
    if (replacing && ::fchmod(descriptor_, existing.st_mode & 07777) != 0) {
        return errno;
    }
    return 0;
}

int StagedFile::finish(int error) {
    if (descriptor_ < 0) {
        return error;
    }
    // The bytes must be on the disk before the rename; otherwise a power cut could leave the
    // target's name on incomplete contents.
    if (error == 0 && ::fsync(descriptor_) != 0) {
        error = errno;
    }
    if (::close(descriptor_) != 0 && error == 0) {
        error = errno;
    }
    // Keeps the destructor from closing this number again, when it might already stand for another
    // file.
    descriptor_ = -1;
    return error;
}

int StagedFile::takeItsPlace() {
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        return errno;
    }
    // The temporary name is gone now, so the destructor has nothing to unlink.
    staged_ = false;
    return 0;
}

QString StagedFile::temporaryPath() const {
    return QFile::decodeName(temporary_);
}

bool isTemporaryName(const QString& fileName) {
    // "<name>.zachet-" and the six letters or digits put in place of XXXXXX.
    const qsizetype mark = fileName.lastIndexOf(QLatin1String(kTemporaryMark));
    // sizeof counts the closing zero, hence the - 1: the mark's 8 characters and 6 more make 14.
    // In "kv.dat.zachet-a1B2c3" the mark is at 6 and 20 - 6 = 14. A position of 0 is refused as
    // well, since a target name has to stand before the mark.
    if (mark <= 0 || fileName.size() - mark != qsizetype(sizeof kTemporaryMark) - 1 + 6) {
        return false;
    }
    for (qsizetype i = fileName.size() - 6; i < fileName.size(); ++i) {
        const char16_t c = fileName[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

namespace {

int syncOpened(const QString& path, int flags) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    int error = ::fsync(descriptor) != 0 ? errno : 0;
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

}  // namespace

int syncFolder(const QString& folderPath) {
    return syncOpened(folderPath, O_RDONLY | O_DIRECTORY);
}

int syncFile(const QString& path) {
    // Without O_CREAT, a missing file is reported as an error and not created.
    return syncOpened(path, O_WRONLY);
}

namespace {

// Bytes copied at a time.
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

// Reads up to size bytes, fewer only at the end of the file; -1 with errno on failure.
ssize_t readFully(int descriptor, char* data, std::size_t size) {
    std::size_t got = 0;
    // read() may return less than asked before the end, so the loop goes on; copy() relies on a
    // short result meaning the end of the file.
    while (got < size) {
        const ssize_t n = ::read(descriptor, data + got, size - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

Failure replace(const QString& path, const QByteArray& contents) {
    return replaceAll({{path, contents}});
}

Failure replaceAll(const std::vector<FileContents>& files) {
    // From here on the list holds at most one file, and an empty list counts as success.
    if (files.size() > 1) {
        return change_intent::replaceAll(files);
    }
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    for (const FileContents& file : files) {
        staged.emplace_back(file.path);
        if (const int error = staged.back().write(file)) {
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

Failure copy(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    // The source is opened first, so a missing one fails before a temporary file exists.
    const int input = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        return {from, errno};
    }
    StagedFile staged(to);
    Failure failure;
    int error = staged.open();
    if (error != 0) {
        failure = {to, error};
    }
    std::vector<char> buffer(kCopyChunk);
    while (!failure) {
        const ssize_t got = readFully(input, buffer.data(), buffer.size());
        if (got < 0) {
            failure = {from, errno};
        } else if (got > 0) {
            if ((error = writeAll(staged.descriptor(), buffer.data(), got)) != 0) {
                failure = {to, error};
            }
        }
        // A file of exactly 1 MiB needs a second read, which returns 0 and ends the loop; a failed
        // read, being -1, ends it here too.
        if (got < static_cast<ssize_t>(buffer.size())) {
            break;
        }
    }
    ::close(input);
    // finish() hands an earlier error back, so the !failure test is what keeps a failed read
    // reported under `from`.
    if ((error = staged.finish(failure ? failure.errorCode : 0)) != 0 && !failure) {
        failure = {to, error};
    }
    if (!failure && (error = staged.takeItsPlace()) != 0) {
        failure = {to, error};
    }
    return failure;
}

Failure writeInPlace(const QString& path, qint64 at, const QByteArray& contents) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {path, errno};
    }
    struct stat before {};
    // The size is taken before the write so that a failed one can be cut back: if 500 bytes were
    // appended at 3948, the file returns from 4448 to 3948.
    int error = ::fstat(descriptor, &before) != 0 ? errno : 0;
    if (error == 0 && ::lseek(descriptor, at, SEEK_SET) < 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(descriptor, contents.constData(), contents.size());
        if (error != 0) {
            // No part of a failed write is left behind as a fragment of a record.
            [[maybe_unused]] const int cut = ::ftruncate(descriptor, before.st_size);
        }
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    // Success does not mean synced; change_intent::writeAllInPlace calls syncFile afterwards.
    return error != 0 ? Failure{path, error} : Failure{};
}

}  // namespace atomic_write
