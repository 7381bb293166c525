#pragma once
// Files of fixed-size records, with the run-time library's errors: a missing file is
// "File not found", a read past the end is "Read beyond end of file". Reading never creates a
// file; whole-file writes go through an atomic rewrite. A failed write throws a message that
// names the file and the reason in Russian.

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/atomic_write.h"

// Throws the message of a failed write, naming the file and the reason.
void throwIfFailed(const atomic_write::Failure& failure);

namespace record_file {

// Number of whole records; a trailing fragment does not count.
qint64 count(const QString& path, int recordSize);

std::vector<QByteArray> readAll(const QString& path, int recordSize);
QByteArray readFirst(const QString& path, int recordSize);
QByteArray readAt(const QString& path, int recordSize, qint64 index);

// Creates or replaces the file with exactly these records, atomically.
void rewrite(const QString& path, const std::vector<QByteArray>& records);

// Writes records at record count x record size of an existing file (a trailing fragment is
// overwritten); a failed write leaves the file's records as they were.
void append(const QString& path, int recordSize, const std::vector<QByteArray>& records);

// Every whole record of the file, decoded by the record type (which has kSize and decode()).
template <typename Record>
std::vector<Record> readRecords(const QString& path) {
    std::vector<Record> records;
    for (const QByteArray& bytes : readAll(path, Record::kSize)) {
        records.push_back(Record::decode(bytes));
    }
    return records;
}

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
// Creates or replaces the file atomically: a failure leaves the old file as it was.
void rewrite(const QString& path, const QByteArray& contents);
// Replaces several files so that a failure changes none of them.
void rewriteAll(const std::vector<atomic_write::FileContents>& files);

}  // namespace whole_file
