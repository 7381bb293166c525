// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/export_file.h"

#include <QDir>

#include "core/run_time_error.h"
#include "core/system_error_text.h"

namespace {

constexpr qsizetype kFlushBytes = qsizetype{1} << 20;

}  // namespace

ExportFile::ExportFile(const QString& path) : path_(path), staged_(path) {
    if (const int error = staged_.open()) {
        export_file::throwWriteFailed(path_, error);
    }
    // A quarter more than the flush size, so that the append that crosses the limit seldom makes
    // the buffer grow.
    buffer_.reserve(kFlushBytes + kFlushBytes / 4);
}

void ExportFile::append(const QByteArray& bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushBytes) {
        flush();
    }
}

void ExportFile::flush() {
    // After a failure later blocks are dropped unwritten, so the first error code is the one
    // reported.
    if (error_ == 0) {
        error_ = atomic_write::writeAll(staged_.descriptor(), buffer_.constData(), buffer_.size());
    }
    buffer_.clear();
}

void ExportFile::commit() {
    flush();
    int error = staged_.finish(error_);
    if (error == 0) {
        error = staged_.takeItsPlace();
    }
    if (error != 0) {
        export_file::throwWriteFailed(path_, error);
    }
}

namespace export_file {

void throwWriteFailed(const QString& path, int errorCode) {
    throw RunTimeError::writeFailed(QDir::toNativeSeparators(path),
                                    system_error_text::reason(errorCode));
}

void write(const QString& path, const QByteArray& contents) {
    if (const atomic_write::Failure failure = atomic_write::replace(path, contents)) {
        throwWriteFailed(path, failure.errorCode);
    }
}

}  // namespace export_file
