// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of fixed-size records, with the run-time library's errors: a missing file is
// "File not found", a read past the end is "Read beyond end of file". Reading never creates a
// file; whole-file writes go through an atomic rewrite. A failed write throws a message that
// names the file and the reason in Russian.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "core/atomic_write.h"

// Throws the message of a failed write, naming the file and the reason.
void throwIfFailed(const atomic_write::Failure& failure);

namespace record_file {

// Number of whole records; a trailing fragment does not count.
qint64 count(const QString& path, int recordSize);

// Every whole record as its own array; for scanning a file, forEachRecord needs no copies.
std::vector<QByteArray> readAll(const QString& path, int recordSize);
QByteArray readFirst(const QString& path, int recordSize);
QByteArray readAt(const QString& path, int recordSize, qint64 index);

// Creates or replaces the file with exactly these records, atomically.
void rewrite(const QString& path, const std::vector<QByteArray>& records);

// Writes records at record count x record size of an existing file (a trailing fragment is
// overwritten); a failed write leaves the file's records as they were and nothing after them.
void append(const QString& path, int recordSize, const std::vector<QByteArray>& records);

// append() that hands a failed write back instead of throwing it, the file already cut back to
// its whole records; a missing file still throws "File not found".
atomic_write::Failure tryAppend(const QString& path, int recordSize,
                                const std::vector<QByteArray>& records);

// Cuts an existing file back to `size` bytes and syncs it; the errno of a failed step, else 0.
int cutBack(const QString& path, qint64 size);

// Records are read about this many bytes at a time (a whole number of records).
constexpr qsizetype kChunkBytes = qsizetype{128} << 10;

// Reads the file's whole records in order, a chunk at a time into one buffer, and calls
// visit(data, count) for each chunk: `count` records of recordSize bytes at data, valid only
// during the call. A trailing fragment is not a record. Memory does not grow with the file.
void scan(const QString& path, int recordSize,
          const std::function<void(const char* data, qsizetype count)>& visit);

// Calls visit(data) for each whole record of the file, data pointing at its recordSize bytes
// (valid only during the call).
template <typename Visit>
void forEachRecord(const QString& path, int recordSize, Visit&& visit) {
    scan(path, recordSize, [&](const char* data, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            visit(data + i * recordSize);
        }
    });
}

// Every whole record of the file, decoded by the record type (which has kSize and decode()).
template <typename Record>
std::vector<Record> readRecords(const QString& path) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(count(path, Record::kSize)));
    scan(path, Record::kSize, [&](const char* data, qsizetype inChunk) {
        for (qsizetype i = 0; i < inChunk; ++i) {
            records.push_back(Record::decode(data + i * Record::kSize));
        }
    });
    return records;
}

// The records' bytes one after another, as they stand in a file.
QByteArray joined(const std::vector<QByteArray>& records);

// The records' bytes, one entry per record, in order.
template <typename Record>
std::vector<QByteArray> encodeAll(const std::vector<Record>& records) {
    std::vector<QByteArray> encoded;
    encoded.reserve(records.size());
    for (const Record& record : records) {
        encoded.push_back(record.encode());
    }
    return encoded;
}

}  // namespace record_file

namespace whole_file {

QByteArray read(const QString& path);
// Copies the file atomically, a chunk at a time: a failure leaves `to` as it was.
void copy(const QString& from, const QString& to);
// Creates or replaces the file atomically: a failure leaves the old file as it was.
void rewrite(const QString& path, const QByteArray& contents);
// Replaces several files so that a failure changes none of them.
void rewriteAll(const std::vector<atomic_write::FileContents>& files);

}  // namespace whole_file
