// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/record_scan_in_parts.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <thread>
#include <vector>

#include "core/record_file.h"
#include "core/run_time_error.h"

namespace record_file {

namespace {

constexpr qint64 kBytesPerPart = qint64{8} << 20;

struct Part {
    qint64 first = 0;  // record index
    qint64 records = 0;
    // A short read, a read error or an exception clears this. A part that stop ended early keeps
    // true, which does not matter because scanInParts then rethrows a failure before it reads the
    // flag.
    bool whole = true;
    std::exception_ptr failure;
};

// Reads one part with pread, which leaves the shared descriptor's offset alone.
void readPart(int descriptor, int recordSize, int index, Part& part, std::atomic<bool>& stop,
              const std::function<void(int, const char*, qsizetype)>& visit) {
    try {
        // At least one record, so that a record larger than kChunkBytes is still read whole.
        const qint64 perChunk = std::max<qint64>(1, kChunkBytes / recordSize);
        std::vector<char> buffer(
            static_cast<std::size_t>(std::min(perChunk, part.records) * recordSize));
        qint64 done = 0;
        while (done < part.records && !stop.load(std::memory_order_relaxed)) {
            const qint64 want = std::min(perChunk, part.records - done) * recordSize;
            const qint64 offset = (part.first + done) * recordSize;
            qint64 filled = 0;
            // pread may deliver fewer bytes than asked, so the chunk is filled piece by piece;
            // zero bytes mean the end of the file.
            while (filled < want) {
                const ssize_t got = ::pread(descriptor, buffer.data() + filled,
                                            static_cast<std::size_t>(want - filled),
                                            static_cast<off_t>(offset + filled));
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    break;
                }
                filled += got;
            }
            // The whole records ahead of a break still reach the visitor; a partly read record is
            // dropped.
            const qint64 records = filled / recordSize;
            if (records > 0) {
                visit(index, buffer.data(), static_cast<qsizetype>(records));
            }
            done += records;
            if (filled < want) {
                part.whole = false;
                return;
            }
        }
    } catch (...) {
        part.failure = std::current_exception();
        part.whole = false;
        stop.store(true, std::memory_order_relaxed);
    }
}

}  // namespace

int partsFor(qint64 bytes, int maxParts) {
    const auto threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // 20 MiB gives 2, as the division drops the rest. A thread count of 0, which means unknown,
    // was raised to 1 above.
    const qint64 wanted = std::max<qint64>(1, bytes / kBytesPerPart);
    return static_cast<int>(std::min<qint64>({wanted, maxParts, threads}));
}

int scanInParts(const QString& path, int recordSize, int parts,
                const std::function<void(int part, const char* data, qsizetype count)>& visit) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw RunTimeError::fileNotFound(QFileInfo(path).fileName());
    }
    const qint64 total = file.size() / recordSize;
    // Never more parts than records; an empty file keeps one part of zero records.
    parts = static_cast<int>(std::clamp<qint64>(total, 1, std::max(1, parts)));
    std::vector<Part> ranges(static_cast<std::size_t>(parts));
    for (int i = 0; i < parts; ++i) {
        // Each range ends where the next begins: 10 records in 4 parts start at 0, 2, 5 and 7 and
        // hold 2, 3, 2 and 3.
        ranges[i].first = total * i / parts;
        ranges[i].records = total * (i + 1) / parts - ranges[i].first;
    }

    std::atomic<bool> stop{false};
    const int descriptor = file.handle();
    {
        std::vector<std::jthread> threads;
        threads.reserve(ranges.size());
        for (int i = 1; i < parts; ++i) {
            threads.emplace_back([&, i] {
                readPart(descriptor, recordSize, i, ranges[static_cast<std::size_t>(i)], stop,
                         visit);
            });
        }
        readPart(descriptor, recordSize, 0, ranges[0], stop, visit);
    }  // the threads end here

    for (const Part& part : ranges) {
        if (part.failure) {
            std::rethrow_exception(part.failure);
        }
    }
    int whole = 0;
    while (whole < parts && ranges[static_cast<std::size_t>(whole)].whole) {
        ++whole;
    }
    // The first broken part counts too, since its records up to the break are good: if part 1 of 4
    // broke, the result is 2.
    return std::min(parts, whole + 1);
}

}  // namespace record_file
