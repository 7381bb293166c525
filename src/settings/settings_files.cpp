// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_files.h"

#include "core/record_file.h"
#include "core/work_folder.h"

namespace settings_files {

QString testSettingsPath(const WorkFolder& folder) {
    return folder.file(QStringLiteral("fn.dat"));
}

QString timeSettingsPath(const WorkFolder& folder) {
    return folder.file(QStringLiteral("timdat.dat"));
}

std::optional<TestSettingsRecord> readTestSettings(const WorkFolder& folder) {
    const QString path = testSettingsPath(folder);
    // Counted first because readFirst throws on a file without a record, and an empty fn.dat is an
    // ordinary case here.
    if (record_file::count(path, TestSettingsRecord::kSize) == 0) {
        return std::nullopt;
    }
    return TestSettingsRecord::decode(record_file::readFirst(path, TestSettingsRecord::kSize));
}

void saveTestSettings(const WorkFolder& folder, const TestSettingsRecord& record) {
    record_file::rewrite(testSettingsPath(folder), {record.encode()});
}

TimeSettingsRecord readTimeSettings(const WorkFolder& folder) {
    return TimeSettingsRecord::decode(
        record_file::readFirst(timeSettingsPath(folder), TimeSettingsRecord::kSize));
}

void saveTimeSettings(const WorkFolder& folder, const TimeSettingsRecord& record) {
    record_file::rewrite(timeSettingsPath(folder), {record.encode()});
}

void saveBoth(const WorkFolder& folder, const TestSettingsRecord& test,
              const TimeSettingsRecord& time) {
    whole_file::rewriteAll(
        {{testSettingsPath(folder), test.encode()}, {timeSettingsPath(folder), time.encode()}});
}

}  // namespace settings_files
