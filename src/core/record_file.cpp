// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/record_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "core/atomic_write.h"
#include "core/run_time_error.h"
#include "core/system_error_text.h"

namespace {

// A folder, or a file that exists but cannot be opened, is reported just like a missing one.
void openExisting(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly) {
    if (!QFileInfo(file.fileName()).isFile() || !file.open(mode)) {
        throw RunTimeError::fileNotFound(QFileInfo(file.fileName()).fileName());
    }
}

}  // namespace

void throwIfFailed(const atomic_write::Failure& failure) {
    if (failure) {
        throw RunTimeError::writeFailed(QFileInfo(failure.path).fileName(),
                                        system_error_text::reason(failure.errorCode));
    }
}

namespace record_file {

// Lengths are not checked: one record of the wrong size would shift all those after it.
QByteArray joined(const std::vector<QByteArray>& records) {
    QByteArray contents;
    for (const QByteArray& record : records) {
        contents.append(record);
    }
    return contents;
}

qint64 count(const QString& path, int recordSize) {
    QFile file(path);
    openExisting(file);
    // With 100-byte records a 250-byte file counts 2. recordSize must not be zero.
    return file.size() / recordSize;
}

std::vector<QByteArray> readAll(const QString& path, int recordSize) {
    QFile file(path);
    openExisting(file);
    // One read of the whole file; a trailing fragment is not a record.
    const QByteArray contents = file.readAll();
    const qsizetype records = contents.size() / recordSize;
    std::vector<QByteArray> result;
    result.reserve(static_cast<std::size_t>(records));
    for (qsizetype i = 0; i < records; ++i) {
        result.push_back(contents.mid(i * recordSize, recordSize));
    }
    return result;
}

void scan(const QString& path, int recordSize,
          const std::function<void(const char* data, qsizetype count)>& visit) {
    QFile file(path);
    openExisting(file, QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Records of 100 bytes give 1310 per chunk, a buffer of 131000 bytes; a record larger than
    // kChunkBytes still gets a buffer of one.
    const qsizetype perChunk = std::max<qsizetype>(1, kChunkBytes / recordSize);
    std::vector<char> buffer(static_cast<std::size_t>(perChunk * recordSize));
    const auto capacity = static_cast<qint64>(buffer.size());
    for (;;) {
        // Fill the buffer up, so that every chunk but the last holds whole records only.
        qint64 filled = 0;
        while (filled < capacity) {
            const qint64 got = file.read(buffer.data() + filled, capacity - filled);
            if (got <= 0) {
                break;
            }
            filled += got;
        }
        const qsizetype records = filled / recordSize;
        if (records > 0) {
            visit(buffer.data(), records);
        }
        // A short fill means the file has ended. A file that exactly fills its last chunk takes
        // one more pass, which reads nothing and makes no visit.
        if (filled < capacity) {
            return;
        }
    }
}

QByteArray readFirst(const QString& path, int recordSize) {
    return readAt(path, recordSize, 0);
}

QByteArray readAt(const QString& path, int recordSize, qint64 index) {
    QFile file(path);
    openExisting(file);
    if (!file.seek(index * recordSize)) {
        throw RunTimeError::readBeyondEndOfFile();
    }
    QByteArray record = file.read(recordSize);
    // Seeking past the end can succeed, so the length read is what proves the record exists; a
    // trailing fragment fails here too.
    if (record.size() != recordSize) {
        throw RunTimeError::readBeyondEndOfFile();
    }
    return record;
}

void rewrite(const QString& path, const std::vector<QByteArray>& records) {
    whole_file::rewrite(path, joined(records));
}

void append(const QString& path, int recordSize, const std::vector<QByteArray>& records) {
    throwIfFailed(tryAppend(path, recordSize, records));
}

atomic_write::Failure tryAppend(const QString& path, int recordSize,
                                const std::vector<QByteArray>& records) {
    // Rounds down to a record boundary: 250 bytes with 100-byte records gives 200, so the new
    // records start over the fragment.
    const qint64 end = count(path, recordSize) * recordSize;
    const atomic_write::Failure failure = atomic_write::writeInPlace(path, end, joined(records));
    if (failure) {
        // The write put the file back to its old size, an earlier fragment included; the
        // next reader and the next append should find whole records only.
        cutBack(path, end);
    }
    return failure;
}

// Size must not exceed the present length, since ftruncate would pad the file with zero bytes.
// Without O_CREAT a missing file gives an error instead of a new file.
int cutBack(const QString& path, qint64 size) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    int error = 0;
    if (::ftruncate(descriptor, size) != 0 || ::fsync(descriptor) != 0) {
        error = errno;
    }
    // Close runs even after a failed step, to release the descriptor, but its error does not
    // replace the earlier one.
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

}  // namespace record_file

namespace whole_file {

QByteArray read(const QString& path) {
    QFile file(path);
    openExisting(file);
    return file.readAll();
}

void copy(const QString& from, const QString& to) {
    throwIfFailed(atomic_write::copy(from, to));
}

void rewrite(const QString& path, const QByteArray& contents) {
    throwIfFailed(atomic_write::replace(path, contents));
}

void rewriteAll(const std::vector<atomic_write::FileContents>& files) {
    throwIfFailed(atomic_write::replaceAll(files));
}

}  // namespace whole_file
