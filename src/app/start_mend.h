// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first thing a start does to the working folder: a change that a kill interrupted is
// finished (or undone) and our temporary files are removed, before anything is read.

#include <QString>

class WorkFolder;

namespace start_mend {

// Mends the folder; returns the one line that tells the teacher what was mended, or an empty
// string when nothing the teacher wrote was touched.
QString run(const WorkFolder& folder);

}  // namespace start_mend
