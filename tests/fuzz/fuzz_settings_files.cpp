// SPDX-License-Identifier: GPL-3.0-or-later
// fn.dat and timdat.dat as the settings read them, and the time limit loaded from timdat.dat.

#include "fuzz_support.h"
#include "settings/settings_files.h"
#include "settings/settings_state.h"
#include "settings/time_limit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    // Without a separator the whole input becomes fn.dat and timdat.dat does not exist, which
    // tests the missing file too.
    fuzz::writeParts(fuzz::splitParts(data, size, 2),
                     {QStringLiteral("fn.dat"), QStringLiteral("timdat.dat")});
    // The three readings run as separate steps, so an error from one file does not keep the others
    // from being tried.
    fuzz::runStep([&] {
        // An empty optional is an accepted outcome and ends the step without a finding.
        if (const auto record = settings_files::readTestSettings(folder)) {
            // What was read must be written back unchanged.
            if (TestSettingsRecord::decode(record->encode()) != *record) {
                fuzz::fail("a test settings record does not survive encode and decode");
            }
        }
    });
    fuzz::runStep([&] {
        const TimeSettingsRecord record = settings_files::readTimeSettings(folder);
        // Compares decoded records, not file bytes, so the file itself may differ from what
        // encode() gives.
        if (TimeSettingsRecord::decode(record.encode()) != record) {
            fuzz::fail("a time settings record does not survive encode and decode");
        }
    });
    SettingsState settings;
    fuzz::runStep([&] { time_limit::load(settings, folder); });
    return 0;
}
