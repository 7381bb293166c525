// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics/active_test.h"

#include <QByteArray>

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

std::string readName(const WorkFolder& folder) {
    const auto records = record_file::readAll(path(folder), kRecordSize);
    return records.empty() ? std::string()
                           : short_string::read(records.back().constData(), kNameMax);
}

void writeName(const WorkFolder& folder, const std::string& name) {
    record_file::rewrite(path(folder), {nameRecord(name)});
}

void clear(const WorkFolder& folder) {
    record_file::rewrite(path(folder), {});
}

}  // namespace active_test
