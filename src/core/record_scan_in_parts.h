// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a large file of fixed-size records on several threads at once: the whole records are
// cut into consecutive parts, each read a chunk at a time by its own thread, so that the copy
// out of the page cache and the work on the records run side by side.

#include <QString>
#include <functional>

namespace record_file {

// The number of parts worth reading a file of this many bytes in: one per 8 MiB, at most
// maxParts and at most the processor's threads, at least one.
int partsFor(qint64 bytes, int maxParts);

// Reads the file's whole records in `parts` consecutive parts of nearly equal size, part 0 on
// the caller's thread and each other on its own, and calls visit(part, data, count) for each
// chunk of a part, in file order within that part and from that part's thread: `count` records
// of recordSize bytes at data, valid only during the call. A trailing fragment is not a record.
// Returns how many leading parts to keep: a read that fails or ends early stops its part, and
// the parts after it must then be ignored, so that what is kept is the file's records from the
// start to the failure, as one reading in order would have seen them. A visit that throws stops
// the other parts; the exception of the lowest such part is thrown after every thread has ended.
// A missing file throws "File not found".
int scanInParts(const QString& path, int recordSize, int parts,
                const std::function<void(int part, const char* data, qsizetype count)>& visit);

}  // namespace record_file
