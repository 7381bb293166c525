#pragma once
// The active test file fat.dat: 256-byte records, each a short string; the last one read is
// the active test name.

#include <string>

class WorkFolder;

namespace active_test {

std::string readName(const WorkFolder& folder);

}  // namespace active_test
