// SPDX-License-Identifier: GPL-3.0-or-later
// Reading record files a chunk at a time and copying files through a fixed buffer, over files
// that span several chunks, in a fresh working folder.

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/atomic_write.h"
#include "core/record_file.h"
#include "core/record_scan_in_parts.h"
#include "core/run_time_error.h"
#include "file_size_limit.h"
#include "work_fixture.h"

namespace {

// count records of size bytes, each different from its neighbours in every byte, then fragment
// bytes of a record that was never finished.
QByteArray numbered(qsizetype count, int size, int fragment = 0) {
    // Byte k of record r is 7 * r + k, cut to eight bits. The same place in the next record is
    // higher by 7, so a record that is skipped, repeated or shifted by one whole place changes the
    // bytes seen.
    QByteArray bytes;
    bytes.reserve(count * size + fragment);
    for (qsizetype i = 0; i < count * size + fragment; ++i) {
        bytes.append(static_cast<char>((i / size) * 7 + i % size));
    }
    return bytes;
}

// A record type of 284 bytes that keeps its first and last byte, as readRecords decodes it.
struct Ends {
    static constexpr int kSize = 284;
    char first = 0;
    char last = 0;
    // Reads data[283], so the caller has to hand over a whole record. A wrong start or stride in
    // readRecords would give other end bytes.
    static Ends decode(const char* data) { return {data[0], data[kSize - 1]}; }
    bool operator==(const Ends&) const = default;
};

// Turns a thrown RunTimeError into its text. An empty result means that nothing was thrown;
// exceptions of other types pass through and fail the test.
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.message();
    }
    return QString();
}

// Hidden files are listed too, so a temporary file whose name starts with a dot is seen. Sorting
// by name makes two listings comparable.
QStringList namesIn(const TempWork& work) {
    return QDir(work.folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// Checks the readers in record_file and the copy in atomic_write against files whose contents are
// known byte by byte. Sizes are derived from kChunkBytes, so the cases stay on either side of a
// chunk border if that constant changes. Scans collect what their visitor receives and compare it
// with the file's whole records; the copy tests also compare the folder's listing and the target's
// old contents, to show that a failure changes nothing.
class RecordReadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanSeesEveryWholeRecordOnce_data();
    void scanSeesEveryWholeRecordOnce();
    void scanInPartsSeesEveryRecordOnce_data();
    void scanInPartsSeesEveryRecordOnce();
    void scanInPartsHandsOnAFailedVisit();
    void scanInPartsStopsWhereAPartEndsEarly();
    void readRecordsDecodesInPlace();
    void missingFileIsNotFound();
    void copyIsExactAndAtomic();
    void failedCopyLeavesNothing();
};

void RecordReadingTest::scanSeesEveryWholeRecordOnce_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<int>("fragment");
    // Whole records of 284 bytes that fit in one chunk; the division drops the remainder, so a
    // chunk need not end on a record border.
    const qsizetype perChunk = record_file::kChunkBytes / 284;
    QTest::addRow("empty") << 284 << qsizetype{0} << 0;
    // 283 bytes are one short of a record, so the visitor must not be called at all.
    QTest::addRow("fragment only") << 284 << qsizetype{0} << 283;
    QTest::addRow("one chunk exactly") << 284 << perChunk << 0;
    QTest::addRow("one past a chunk, fragment") << 284 << perChunk + 1 << 100;
    QTest::addRow("several chunks, fragment") << 284 << 3 * perChunk + 17 << 1;
    QTest::addRow("70-byte records") << 70 << qsizetype{40000} << 69;
    QTest::addRow("one byte records") << 1 << record_file::kChunkBytes * 2 + 5 << 0;
    // A record three bytes longer than a chunk cannot be read with a buffer of kChunkBytes; the
    // reader has to make room for at least one record.
    QTest::addRow("records above a chunk")
        << static_cast<int>(record_file::kChunkBytes + 3) << qsizetype{3} << 10;
}

void RecordReadingTest::scanSeesEveryWholeRecordOnce() {
    QFETCH(int, size);
    QFETCH(qsizetype, count);
    QFETCH(int, fragment);
    TempWork work;
    const QByteArray bytes = numbered(count, size, fragment);
    work.writeBytes(QStringLiteral("r.dat"), bytes);

    QByteArray seen;
    qsizetype records = 0;
    record_file::forEachRecord(work.file(QStringLiteral("r.dat")), size, [&](const char* data) {
        seen.append(data, size);
        ++records;
    });
    QCOMPARE(records, count);
    // Only the first count * size bytes are expected: the fragment after them is never handed
    // over. Equal bytes also prove the order, which the count alone would not.
    QVERIFY(seen == bytes.left(count * size));
}

void RecordReadingTest::scanInPartsSeesEveryRecordOnce_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<int>("parts");
    const qsizetype perChunk = record_file::kChunkBytes / 284;
    QTest::addRow("empty") << 284 << qsizetype{0} << 4;
    // Five parts are asked for, but three records can occupy only three.
    QTest::addRow("fewer records than parts") << 284 << qsizetype{3} << 5;
    QTest::addRow("one part") << 284 << 2 * perChunk + 1 << 1;
    QTest::addRow("uneven parts over chunks") << 284 << 7 * perChunk + 5 << 3;
    QTest::addRow("one byte records") << 1 << record_file::kChunkBytes * 3 + 2 << 4;
}

void RecordReadingTest::scanInPartsSeesEveryRecordOnce() {
    QFETCH(int, size);
    QFETCH(qsizetype, count);
    QFETCH(int, parts);
    TempWork work;
    // A fragment of size - 1 bytes is the longest that is still no record; for records of one byte
    // it is empty.
    const QByteArray bytes = numbered(count, size, size - 1);
    work.writeBytes(QStringLiteral("r.dat"), bytes);

    // Each part's bytes in the order it saw them; parts run at once, each writes its own.
    std::vector<QByteArray> seen(static_cast<std::size_t>(parts));
    // Atomic because the parts may set it at the same time. The visitor only notes the trouble and
    // the check follows after the scan, since a QVERIFY in the lambda would return from the lambda
    // alone.
    std::atomic<bool> strange{false};
    const int kept = record_file::scanInParts(work.file(QStringLiteral("r.dat")), size, parts,
                                              [&](int part, const char* data, qsizetype records) {
                                                  // A visitor may rely on a valid part number and at
                                                  // least one record in each call, even for an empty
                                                  // file, where it must not be called.
                                                  if (part < 0 || part >= parts || records <= 0) {
                                                      strange = true;
                                                      return;
                                                  }
                                                  seen[static_cast<std::size_t>(part)].append(
                                                      data, records * size);
                                              });
    QVERIFY(!strange);
    // An empty file still counts as one part, three records for five parts give 3, and otherwise
    // every part is used.
    const int used = static_cast<int>(std::clamp<qsizetype>(count, 1, parts));
    QCOMPARE(kept, used);
    QByteArray all;
    for (int part = 0; part < parts; ++part) {
        const QByteArray& mine = seen[static_cast<std::size_t>(part)];
        if (part >= used) {
            // Parts above the number used must have seen nothing.
            QVERIFY(mine.isEmpty());
        } else if (count >= parts) {
            // Nearly equal parts: no part has more than one record above another.
            QVERIFY(std::abs(mine.size() / size - count / parts) <= 1);
        }
        // Joined by part number, the pieces have to give the file in its own order: each part
        // covers one unbroken range, and the ranges follow each other whatever the timing of the
        // threads.
        all += mine;
    }
    QVERIFY(all == bytes.left(count * size));
}

void RecordReadingTest::scanInPartsHandsOnAFailedVisit() {
    TempWork work;
    // 40000 records over four parts give 10000 each, so the last part surely has records and its
    // visitor is called.
    work.writeBytes(QStringLiteral("r.dat"), numbered(40000, 70));
    const QString path = work.file(QStringLiteral("r.dat"));
    // A throw in the last part reaches the caller after every part has stopped.
    QString caught;
    try {
        record_file::scanInParts(path, 70, 4, [](int part, const char*, qsizetype) {
            // Parts count from 0, so 3 is the last of the four.
            if (part == 3) {
                throw RunTimeError::readBeyondEndOfFile();
            }
        });
    } catch (const RunTimeError& error) {
        caught = error.message();
    }
    QCOMPARE(caught, RunTimeError::readBeyondEndOfFile().message());
    // A file that cannot be opened is reported to the caller in the same way, as a RunTimeError.
    QCOMPARE(messageOf([&] {
                 record_file::scanInParts(work.file(QStringLiteral("none.dat")), 70, 4,
                                          [](int, const char*, qsizetype) {});
             }),
             QStringLiteral("File not found: none.dat"));
}

void RecordReadingTest::scanInPartsStopsWhereAPartEndsEarly() {
    // Three parts of three chunks each. Part 0 cuts the file inside part 1's second chunk while
    // part 1 waits after its first: part 1 ends early, so part 2 must be dropped and what is
    // kept is exactly the records before the cut.
    TempWork work;
    const int size = 70;
    const qsizetype perChunk = record_file::kChunkBytes / size;
    const qsizetype count = 9 * perChunk;
    // Part 1 covers chunks 3 to 5, counted from 0. Four and a half chunks of records put the cut
    // in the middle of its second chunk and beyond everything that part 0 reads.
    const qsizetype cutRecords = 4 * perChunk + perChunk / 2;
    const QByteArray bytes = numbered(count, size);
    work.writeBytes(QStringLiteral("r.dat"), bytes);
    const QString path = work.file(QStringLiteral("r.dat"));
    // truncate takes the name as bytes in the file system's encoding, not as a QString.
    const QByteArray name = QFile::encodeName(path);

    std::vector<QByteArray> seen(3);
    std::atomic<bool> cut{false};
    std::atomic<bool> cutFailed{false};
    const int kept =
        record_file::scanInParts(path, size, 3, [&](int part, const char* data, qsizetype records) {
            QByteArray& mine = seen[static_cast<std::size_t>(part)];
            // A part has stored nothing until its first call is over, so an empty buffer marks
            // that call. It keeps the cut from being made more than once.
            if (part == 0 && mine.isEmpty()) {
                // The three bytes beyond the last whole record leave a fragment, which must not be
                // taken for a record. The result is stored before cut is set, so the file is
                // already short when part 1 goes on.
                cutFailed = ::truncate(name.constData(), cutRecords * size + 3) != 0;
                cut = true;
            }
            if (part == 1 && mine.isEmpty()) {
                // Ends the wait after ten seconds. If the parts did not run at once, part 0 might
                // never make the cut while part 1 waits, and the test would hang instead of
                // failing.
                QDeadlineTimer deadline(10000);
                while (!cut && !deadline.hasExpired()) {
                    std::this_thread::yield();
                }
            }
            mine.append(data, records * size);
        });
    QVERIFY(!cutFailed);
    // The return value is the number of leading parts whose records count: 0 and 1.
    QCOMPARE(kept, 2);
    // seen[2] is left out on purpose. Part 2 may have read some records before the cut, and a
    // caller has to ignore whatever parts from kept onwards have gathered.
    QVERIFY(seen[0] + seen[1] == bytes.left(cutRecords * size));
}

void RecordReadingTest::readRecordsDecodesInPlace() {
    TempWork work;
    // Five records more than two chunks hold, so the result is put together from at least three
    // reads.
    const qsizetype count = 2 * record_file::kChunkBytes / Ends::kSize + 5;
    const QByteArray bytes = numbered(count, Ends::kSize, 9);
    work.writeBytes(QStringLiteral("r.dat"), bytes);
    std::vector<Ends> expected;
    // Decodes the same bytes straight from memory; the loop stops at count and so leaves out the 9
    // bytes of the fragment.
    for (qsizetype i = 0; i < count; ++i) {
        expected.push_back(Ends::decode(bytes.constData() + i * Ends::kSize));
    }
    QVERIFY(record_file::readRecords<Ends>(work.file(QStringLiteral("r.dat"))) == expected);
}

void RecordReadingTest::missingFileIsNotFound() {
    TempWork work;
    // A folder exists under its name but has no records to read; it has to give the same message
    // as a name that does not exist.
    QDir(work.folder.path()).mkdir(QStringLiteral("folder.dat"));
    for (const QString& name : {QStringLiteral("none.dat"), QStringLiteral("folder.dat")}) {
        const QString path = work.file(name);
        const QString notFound = QStringLiteral("File not found: ") + name;
        QCOMPARE(messageOf([&] { record_file::forEachRecord(path, 4, [](const char*) {}); }),
                 notFound);
        QCOMPARE(messageOf([&] { record_file::readRecords<Ends>(path); }), notFound);
    }
    // Trying to read must not create the file, as opening it for writing as well would do.
    QVERIFY(!QFile::exists(work.file(QStringLiteral("none.dat"))));
}

void RecordReadingTest::copyIsExactAndAtomic() {
    TempWork work;
    // The added record takes the size just over three chunks, so the copy ends with a short read.
    const QByteArray bytes = numbered(3 * record_file::kChunkBytes / 284 + 1, 284, 5);
    work.writeBytes(QStringLiteral("from.dat"), bytes);
    work.writeBytes(QStringLiteral("to.dat"), QByteArray("old"));
    const QString to = work.file(QStringLiteral("to.dat"));
    // A target with rights of its own: the copy replaces the contents but has to keep these.
    QVERIFY(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    // The returned failure counts as false when the copy succeeded.
    QVERIFY(!atomic_write::copy(work.file(QStringLiteral("from.dat")), to));
    QVERIFY(work.bytes(QStringLiteral("to.dat")) == bytes);
    // Qt reports the current user's rights as ReadUser and WriteUser beside the owner's, so they
    // are expected although they were never set.
    QCOMPARE(QFile::permissions(to), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ReadGroup);
    // Matches each name that contains to.dat, so a temporary file named after the target would be
    // found as well.
    QCOMPARE(namesIn(work).filter(QStringLiteral("to.dat")), QStringList{QStringLiteral("to.dat")});

    work.writeBytes(QStringLiteral("empty.dat"), QByteArray());
    // An empty source is a valid copy: the target has to become empty, not keep its earlier
    // contents.
    QVERIFY(!atomic_write::copy(work.file(QStringLiteral("empty.dat")), to));
    QCOMPARE(work.bytes(QStringLiteral("to.dat")), QByteArray());
}

void RecordReadingTest::failedCopyLeavesNothing() {
    TempWork work;
    const QByteArray bytes = numbered(3 * record_file::kChunkBytes / 284, 284);
    work.writeBytes(QStringLiteral("from.dat"), bytes);
    work.writeBytes(QStringLiteral("to.dat"), QByteArray("old"));
    // Taken once both files exist; the comparison at the end shows that none of the failures added
    // or removed a file.
    const QStringList before = namesIn(work);
    const QString from = work.file(QStringLiteral("from.dat"));
    const QString to = work.file(QStringLiteral("to.dat"));

    // The source is missing: the failure names it.
    const QString missing = work.file(QStringLiteral("none.dat"));
    const auto noSource = atomic_write::copy(missing, to);
    QCOMPARE(noSource.path, missing);
    QCOMPARE(noSource.errorCode, ENOENT);

    // The disk fills up after the first chunk: the failure names the copy, and neither the
    // target nor a temporary file is changed or left behind.
    {
        // Leaves room for the first chunk and 1000 bytes more, so the copy fails in the middle of
        // its work, with part of the data already written. from.dat is longer than this limit, but
        // it was written before the limit was set.
        const FileSizeLimit limit(static_cast<rlim_t>(record_file::kChunkBytes + 1000));
        const auto full = atomic_write::copy(from, to);
        // The path is the target the caller asked for, not the name of any temporary file behind
        // it.
        QCOMPARE(full.path, to);
        QCOMPARE(full.errorCode, EFBIG);
        // whole_file::copy throws where atomic_write::copy returns a failure. Without a throw the
        // message would be empty and the check would fail.
        QVERIFY(messageOf([&] { whole_file::copy(from, to); }).contains(QStringLiteral("to.dat")));
    }

    // A missing folder fails too.
    QVERIFY(atomic_write::copy(from, work.file(QStringLiteral("nowhere/to.dat"))).errorCode ==
            ENOENT);
    // Three failed copies later the target still has its old three bytes.
    QCOMPARE(work.bytes(QStringLiteral("to.dat")), QByteArray("old"));
    QVERIFY(work.bytes(QStringLiteral("from.dat")) == bytes);
    QCOMPARE(namesIn(work), before);
}

QTEST_GUILESS_MAIN(RecordReadingTest)
#include "tst_record_reading.moc"
