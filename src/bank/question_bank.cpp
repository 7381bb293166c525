// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/question_bank.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

#include "core/atomic_write.h"
#include "core/record_file.h"
#include "core/work_folder.h"

namespace question_bank {

namespace {

constexpr int kLineCountSize = 4;

// The records' bytes in one buffer, each encoded in place.
QByteArray joinedRecords(const std::vector<QuestionRecord>& records) {
    // The buffer may start uninitialized because encodeInto fills all 1316 bytes of a record,
    // padding included; three records make 3948 bytes.
    QByteArray contents(static_cast<qsizetype>(records.size()) * QuestionRecord::kSize,
                        Qt::Uninitialized);
    char* data = contents.data();
    for (const QuestionRecord& record : records) {
        record.encodeInto(data);
        data += QuestionRecord::kSize;
    }
    return contents;
}

}  // namespace

QByteArray lineCountRecord(int lines) {
    QByteArray record(kLineCountSize, '\0');
    // The low byte comes first on every host: 300 lines are stored as 2C 01 00 00.
    qToLittleEndian<qint32>(lines, record.data());
    return record;
}

QString lineCountPath(const WorkFolder& folder) {
    return folder.file(kLineCountFile);
}

int countQuestions(const QString& path) {
    const qint64 count = record_file::count(path, QuestionRecord::kSize);
    // The clamp comes before the narrowing cast, so a count too large for an int gives the largest
    // int and not a wrapped, possibly negative one.
    return static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

std::vector<QuestionRecord> readQuestions(const QString& path) {
    const QByteArray contents = whole_file::read(path);
    const qsizetype count = contents.size() / QuestionRecord::kSize;  // no trailing fragment
    std::vector<QuestionRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        records.push_back(QuestionRecord::decode(contents.constData() + i * QuestionRecord::kSize));
    }
    return records;
}

void writeQuestions(const QString& path, const std::vector<QuestionRecord>& records) {
    whole_file::rewrite(path, joinedRecords(records));
}

void appendQuestions(const QString& path, const std::vector<QuestionRecord>& records) {
    record_file::append(path, QuestionRecord::kSize, {joinedRecords(records)});
}

QString bankPath(const WorkFolder& folder) {
    return folder.file(kBankFile);
}

int readLineCount(const WorkFolder& folder) {
    return qFromLittleEndian<qint32>(
        record_file::readFirst(folder.file(kLineCountFile), kLineCountSize).constData());
}

void writeLineCount(const WorkFolder& folder, int lines) {
    whole_file::rewrite(folder.file(kLineCountFile), lineCountRecord(lines));
}

void writeBankAndLineCount(const WorkFolder& folder, const std::vector<QuestionRecord>& records,
                           int lines) {
    // The bank is encoded a batch of records at a time into one small buffer, so that a large
    // bank is not held a second time as bytes.
    const auto writeBank = [&records](int descriptor) {
        constexpr std::size_t kBatch = 64;
        QByteArray buffer(static_cast<qsizetype>(kBatch) * QuestionRecord::kSize,
                          Qt::Uninitialized);
        // An empty list skips the loop and returns 0, which leaves the bank with no bytes.
        for (std::size_t first = 0; first < records.size(); first += kBatch) {
            // The last batch may be short: 150 records go out as 64, 64 and 22.
            const std::size_t count = std::min(kBatch, records.size() - first);
            for (std::size_t i = 0; i < count; ++i) {
                records[first + i].encodeInto(buffer.data() +
                                              static_cast<qsizetype>(i) * QuestionRecord::kSize);
            }
            // The length follows count and not the buffer's size, since after a short batch the
            // rest of the buffer still holds records of the batch before.
            if (const int error =
                    atomic_write::writeAll(descriptor, buffer.constData(),
                                           static_cast<qint64>(count) * QuestionRecord::kSize)) {
                return error;
            }
        }
        return 0;
    };
    whole_file::rewriteAll({{bankPath(folder), atomic_write::FileContents::Writer(writeBank)},
                            {folder.file(kLineCountFile), lineCountRecord(lines)}});
}

}  // namespace question_bank
