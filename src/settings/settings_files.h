// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and saving fn.dat and timdat.dat. Readers never create a file.

#include <QString>
#include <optional>

#include "settings/settings_records.h"

class WorkFolder;

namespace settings_files {

// fn.dat's and timdat.dat's paths, for changes that write them together with other files.
QString testSettingsPath(const WorkFolder& folder);
QString timeSettingsPath(const WorkFolder& folder);

// The first record of fn.dat, or none when the file holds no record ("File not found" when
// the file is missing).
std::optional<TestSettingsRecord> readTestSettings(const WorkFolder& folder);
void saveTestSettings(const WorkFolder& folder, const TestSettingsRecord& record);

// The first record of timdat.dat ("File not found", "Read beyond end of file").
TimeSettingsRecord readTimeSettings(const WorkFolder& folder);
void saveTimeSettings(const WorkFolder& folder, const TimeSettingsRecord& record);

// Both files, each with its record as the only one; a failure leaves both as they were.
void saveBoth(const WorkFolder& folder, const TestSettingsRecord& test,
              const TimeSettingsRecord& time);

}  // namespace settings_files
