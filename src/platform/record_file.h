#pragma once
// Files of fixed-size records, with the run-time library's errors: a missing file is
// "File not found", a read past the end is "Read beyond end of file". Reading never creates a
// file; whole-file writes go through an atomic rewrite.

#include <QByteArray>
#include <QString>
#include <vector>

namespace record_file {

// Number of whole records; a trailing fragment does not count.
qint64 count(const QString& path, int recordSize);

std::vector<QByteArray> readAll(const QString& path, int recordSize);
QByteArray readFirst(const QString& path, int recordSize);
QByteArray readAt(const QString& path, int recordSize, qint64 index);

// Creates or replaces the file with exactly these records, atomically.
void rewrite(const QString& path, const std::vector<QByteArray>& records);

// Writes records at record count x record size of an existing file (a trailing fragment is
// overwritten).
void append(const QString& path, int recordSize, const std::vector<QByteArray>& records);

}  // namespace record_file

namespace whole_file {

QByteArray read(const QString& path);
// Creates or replaces the file atomically: a failure leaves the old file as it was.
void rewrite(const QString& path, const QByteArray& contents);

}  // namespace whole_file
