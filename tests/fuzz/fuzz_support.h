// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: one scratch working folder per process, emptied before each
// input, the cutting of one input into the contents of several files, and the treatment of the
// program's own run-time errors as ordinary outcomes of bad input.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/run_time_error.h"
#include "core/work_folder.h"

namespace fuzz {

// The marker between the files of one input; a file left without a part is not written.
inline constexpr char kPartSeparator[] = "::file::";

// The input cut at every separator, into at most maxParts parts (the last takes the rest).
std::vector<QByteArray> splitParts(const std::uint8_t* data, std::size_t size,
                                   std::size_t maxParts);

// A Qt application for the process; gui gives a QGuiApplication on the offscreen platform.
void startApplication(bool gui);

// The process's working folder, emptied: every file the previous input left is gone.
const WorkFolder& freshFolder();

void writeFile(const QString& name, const QByteArray& contents);
QByteArray readFile(const QString& name);

// Writes parts[i] into names[i] for every part there is.
void writeParts(const std::vector<QByteArray>& parts, const std::vector<QString>& names);

// Ends the run as a finding: libFuzzer keeps the input that led here.
[[noreturn]] void fail(const char* what);

// Runs step; a RunTimeError is what bad files are meant to give, so it only ends the step.
template <typename Step>
bool runStep(Step&& step) {
    try {
        step();
        return true;
    } catch (const RunTimeError&) {
        return false;
    }
}

}  // namespace fuzz
