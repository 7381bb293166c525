// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working folder's own files, which no export or save-as may write over: every *.dat (the
// data files, the topic files and the dated copies of the results among them), the pictures
// (*.bmp), the lock, the change intent and the temporary files of a replacement. A target is
// compared with them by device and inode, so that no other name, case, path or link reaches one.

#include <QString>

class WorkFolder;

namespace own_files {

// Whether a file of the working folder with this name is one of the program's own.
bool isOwnName(const QString& fileName);

// The name of the working folder's own file that writing path would replace: the file path
// leads to, or the own name path gives a file of the working folder; empty when neither.
QString ownFileAt(const WorkFolder& folder, const QString& path);

// Throws RunTimeError naming path and the own file when ownFileAt() finds one.
void refuseOwnFile(const WorkFolder& folder, const QString& path);

}  // namespace own_files
