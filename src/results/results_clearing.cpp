// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_clearing.h"

#include "widgets/busy_cursor.h"
#include "widgets/message_boxes.h"

namespace results_clearing {

bool confirmKeepCopyAndEmpty(const WorkFolder& folder, results_backup::ResultsFile file,
                             const QDate& today) {
    const auto clearing = results_backup::plan(folder, file, today);
    if (clearing.hasData &&
        !message_boxes::confirmDestructive(results_backup::question(clearing))) {
        return false;
    }
    const BusyCursor busy;
    results_backup::clear(folder, clearing);
    return true;
}

}  // namespace results_clearing
