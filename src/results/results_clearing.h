// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Emptying the journal or the statistics once their guard has let the teacher through.

#include <QDate>

#include "results/results_backup.h"

class WorkFolder;

namespace results_clearing {

// The teacher confirms how many records go, with Нет the default; their dated copy is written
// before the file is emptied (with sessions.dat for the statistics). An empty file has nothing
// to lose and is emptied without asking.
// False when the teacher said Нет; a failed copy or write throws and leaves the file as it was.
bool confirmKeepCopyAndEmpty(const WorkFolder& folder, results_backup::ResultsFile file,
                             const QDate& today);

}  // namespace results_clearing
