// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing whole files so that a failure (a full disk, a file size limit, a kill) leaves the old
// file as it was: the new contents go into a temporary file beside the old one, are synced to
// the disk, and only then take the old file's name. Failures come back as the system's error
// code, so that callers can name the reason.

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace atomic_write {

// A file's new contents: its bytes, or a writer of them for contents too large to hold at once.
struct FileContents {
    // Writes every byte of the contents to the descriptor; 0 or the errno of a failed write.
    using Writer = std::function<int(int descriptor)>;

    FileContents(QString filePath, QByteArray bytes)
        : path(std::move(filePath)), contents(std::move(bytes)) {}
    FileContents(QString filePath, Writer writeContents)
        : path(std::move(filePath)), writer(std::move(writeContents)) {}

    QString path;
    QByteArray contents;
    Writer writer;  // when set, it writes the contents
};

struct Failure {
    QString path;       // the file that could not be written; empty when nothing failed
    int errorCode = 0;  // errno of the failed step

    explicit operator bool() const { return errorCode != 0; }
};

// A new file written and synced beside its target under a temporary name of ours
// ("<target>.zachet-XXXXXX"), with the permissions of the file it replaces, or for a new file
// what the umask allows of 0666 (as open() gives); the temporary file is removed unless it took
// the target's place.
class StagedFile {
public:
    explicit StagedFile(const QString& path);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    // open(), the contents and finish(): 0 or the errno of the failed step.
    int write(const QByteArray& contents);
    int write(const FileContents& file);
    // Creates the temporary file; the contents follow through descriptor() and finish() syncs
    // and closes it after the writes that ended with `error`.
    int open();
    int descriptor() const { return descriptor_; }
    int finish(int error);
    int takeItsPlace();

    QString temporaryPath() const;

private:
    QByteArray target_;
    QByteArray temporary_;
    bool staged_ = false;
    int descriptor_ = -1;
};

// Writes every byte to the descriptor, going on after interrupted writes; 0 or errno.
int writeAll(int descriptor, const char* data, qint64 size);

// True for the names StagedFile gives its temporary files.
bool isTemporaryName(const QString& fileName);

// Makes the folder's renames and removals durable; 0 or errno.
int syncFolder(const QString& folderPath);
// Makes a file's written contents durable; 0 or errno.
int syncFile(const QString& path);

Failure replace(const QString& path, const QByteArray& contents);

// Writes every file's new contents first; only when all are written and synced do they take
// their names, in the order given. A failed write changes none of the files. Several files
// (all in one folder) are replaced through change_intent, so that a kill part-way is carried
// forward at the next start.
Failure replaceAll(const std::vector<FileContents>& files);

// Copies the file at `from` to `to` as replace() writes a file, a chunk at a time, so that a
// file of any size passes through a fixed buffer. A failed read names `from`, a failed write
// `to`; either way `to` is left as it was.
Failure copy(const QString& from, const QString& to);

// Writes records at offset `at` of an existing file; a failed write cuts the file back to its
// old size.
Failure writeInPlace(const QString& path, qint64 at, const QByteArray& contents);

}  // namespace atomic_write
