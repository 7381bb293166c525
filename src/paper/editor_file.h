// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file the editor writes, given the current file name the teacher chose or opened.

#include <QString>

namespace editor_file {

// The current file name with ".rtf" appended, unless it already ends in ".rtf" in any case: the
// file the teacher chose is the one written, and an opened text file is never overwritten.
QString writeTarget(const QString& currentFileName);

// Whether to ask before writing target: it exists and is not the file this document was last
// opened from or written to.
bool asksBeforeReplacing(const QString& target, const QString& documentFile);

}  // namespace editor_file
