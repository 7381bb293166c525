// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files of a class folder and of an outbox. A file is written under a temporary name
// ("tmp-<random>") beside its target, synced, renamed into place and its folder synced, so that
// a reader sees the old file or the new one and a kill leaves at most a temporary file. Files
// are read with a cap on their size, so that a hostile file cannot exhaust memory, and only when
// they are plain files, so that a pipe or a device put in their place cannot hang a reader.
// Failures throw a RunTimeError that names the file and the reason.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace class_file_io {

inline constexpr qint64 kKiB = 1024;
inline constexpr qint64 kMiB = 1024 * kKiB;

// Writes bytes as folder/name. The file is created with the widest mode (0666), so that the
// folder's default ACL, or without one the writer's umask, decides who may read it. Needs only
// the rights to create files in folder, not to list or read it.
void writeWhole(const QString& folder, const QString& name, const QByteArray& bytes);

// Creates folder/name by exclusive create and writes bytes into it, synced. False, and nothing
// changed, when the name exists already.
bool createNew(const QString& folder, const QString& name, const QByteArray& bytes);

// Links a complete file in at folder/name only when the name is free, so that whoever sees the
// name sees its whole contents: true when this call's bytes took the name, false when another
// file has it. Where the file system has no hard links, falls back to createNew().
bool publishNew(const QString& folder, const QString& name, const QByteArray& bytes);

// The whole file, or nullopt when there is no such file. Throws when it cannot be read, is not a
// plain file or is larger than maxBytes.
std::optional<QByteArray> readWhole(const QString& path, qint64 maxBytes);

// Removes folder/name and syncs the folder; a file that is gone already is no error.
void remove(const QString& folder, const QString& name);

// Moves folder/name to toFolder/name (replacing a file there), syncing both folders; a file that
// is gone already is no error.
void move(const QString& folder, const QString& name, const QString& toFolder);

// Makes the folder when it is missing, with the given mode less the umask (or the parent's
// default ACL); the parent must exist.
void makeFolder(const QString& path, unsigned mode = 0777);

struct Entry {
    QString id;
    qint64 modifiedNs = 0;  // the file's modification time, in nanoseconds since 1970
};
// The files of folder whose names carry an id after prefix, in no particular order. Temporary
// files are skipped, and those an hour old or older, left by a writer that was killed, removed.
std::vector<Entry> filesWithIds(const QString& folder, const QString& prefix);

}  // namespace class_file_io
