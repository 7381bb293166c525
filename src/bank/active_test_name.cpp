// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/active_test_name.h"

#include "core/record_file.h"
#include "core/short_string.h"
#include "core/work_folder.h"

namespace active_test {

namespace {

constexpr int kRecordSize = 256;
constexpr std::size_t kNameMax = 255;

}  // namespace

QString path(const WorkFolder& folder) {
    return folder.file(QStringLiteral("fat.dat"));
}

QByteArray nameRecord(const std::string& name) {
    QByteArray record(kRecordSize, '\0');
    short_string::write(record.data(), kNameMax, name);
    return record;
}

// Only the last record is read, so a file grown by hand costs no memory.
std::string readName(const WorkFolder& folder) {
    const QString file = path(folder);
    const qint64 records = record_file::count(file, kRecordSize);
    if (records == 0) {
        return {};
    }
    const QByteArray last = record_file::readAt(file, kRecordSize, records - 1);
    return short_string::read(last.constData(), kNameMax);
}

}  // namespace active_test
