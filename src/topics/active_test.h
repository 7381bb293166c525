// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the active test file fat.dat: every writer leaves exactly one record, or none. The
// file's format and its reader are in bank/active_test_name.h.

#include <string>

#include "bank/active_test_name.h"

class WorkFolder;

namespace active_test {

// Replaces fat.dat with one record holding name (cut to 255 characters).
void writeName(const WorkFolder& folder, const std::string& name);
// Leaves fat.dat without a record: there is no active test.
void clear(const WorkFolder& folder);

}  // namespace active_test
