// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics/active_test.h"

#include "core/record_file.h"

namespace active_test {

void writeName(const WorkFolder& folder, const std::string& name) {
    record_file::rewrite(path(folder), {nameRecord(name)});
}

void clear(const WorkFolder& folder) {
    record_file::rewrite(path(folder), {});
}

}  // namespace active_test
