/*
 * Reads and writes files made of equal-sized records with no header, so a record's place is its
 * index times its size. Reading and appending need an existing file, while rewriting replaces the
 * file as a whole through a temporary one. A trailing piece shorter than a record is not counted,
 * not returned and overwritten by the next append. Failures are thrown as RunTimeError.
 */
#include "platform/record_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/run_time_error.h"

namespace {

void openExisting(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly) {
    // QFile creates a missing file when opened for reading and writing, so existence is tested
    // first. A directory, or a file that cannot be opened, is reported as not found too.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(mode)) {
        throw RunTimeError::fileNotFound();
    }
}

}  // namespace

namespace record_file {

qint64 count(const QString& path, int recordSize) {
    QFile file(path);
    openExisting(file);
    // Whole division drops a fragment: 50 bytes in 22-byte records count as 2. recordSize must not
    // be 0.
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
    // Seeking past the end can succeed, so the length read is the real test. In a 30-byte file
    // with 22-byte records, index 1 yields only 8 bytes and is refused.
    if (record.size() != recordSize) {
        throw RunTimeError::readBeyondEndOfFile();
    }
    return record;
}

void rewrite(const QString& path, const std::vector<QByteArray>& records) {
    // An empty list gives an empty file.
    QByteArray contents;
    for (const QByteArray& record : records) {
        contents.append(record);
    }
    whole_file::rewrite(path, contents);
}

void append(const QString& path, int recordSize, const std::vector<QByteArray>& records) {
    QFile file(path);
    openExisting(file, QIODevice::ReadWrite);
    // The end of the last whole record: with 50 bytes and 22-byte records this is 44, so new
    // records overwrite the 6 stray bytes and stay aligned.
    const qint64 end = (file.size() / recordSize) * recordSize;
    if (!file.seek(end)) {
        throw RunTimeError::writeFailed(QFileInfo(path).fileName(), file.errorString());
    }
    for (const QByteArray& record : records) {
        if (file.write(record) != record.size()) {
            throw RunTimeError::writeFailed(QFileInfo(path).fileName(), file.errorString());
        }
    }
    // QFile buffers its writes, so a full disk may show only here.
    if (!file.flush()) {
        throw RunTimeError::writeFailed(QFileInfo(path).fileName(), file.errorString());
    }
}

}  // namespace record_file

namespace whole_file {

QByteArray read(const QString& path) {
    QFile file(path);
    openExisting(file);
    return file.readAll();
}

void rewrite(const QString& path, const QByteArray& contents) {
    // The data goes to a temporary file that replaces the old one at commit(); after an earlier
    // failure the old file remains. Unlike the reads, this also works when the file does not exist
    // yet.
    QSaveFile file(path);
    // commit() does not notice a failed flush of the write buffer (a full disk, a file size
    // limit) and would rename a short file over the old one; flush first and check it.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.flush() || !file.commit()) {
        throw RunTimeError::writeFailed(QFileInfo(path).fileName(), file.errorString());
    }
}

}  // namespace whole_file
