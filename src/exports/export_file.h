// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exported file written as it is made: the bytes go into a temporary file beside the target,
// a megabyte at a time, and the finished file takes the target's name, so that a failure leaves
// an old file of that name as it was. Failures throw a message naming the whole path, since the
// teacher chose the folder.

#include <QByteArray>
#include <QString>

#include "core/atomic_write.h"

class ExportFile {
public:
    // Creates the temporary file; throws when it cannot.
    explicit ExportFile(const QString& path);

    void append(const QByteArray& bytes);
    // Writes what is left, syncs and renames; throws the first failure.
    void commit();

private:
    void flush();

    QString path_;
    atomic_write::StagedFile staged_;
    QByteArray buffer_;
    int error_ = 0;
};

namespace export_file {

// The message of a failed write of the file at path.
[[noreturn]] void throwWriteFailed(const QString& path, int errorCode);

// Writes contents as one file, as ExportFile does.
void write(const QString& path, const QByteArray& contents);

}  // namespace export_file
