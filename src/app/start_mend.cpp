// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_mend.h"

#include "core/change_intent.h"
#include "core/work_folder.h"

namespace start_mend {

QString run(const WorkFolder& folder) {
    const change_intent::Mended mended = change_intent::mend(folder.path());
    const QString interrupted = QStringLiteral("Прошлая запись была прервана; ");
    if (mended.unreadable) {
        return interrupted + QStringLiteral("она отменена.");
    }
    // With "a" and "b" undone the line ends in "a, b."; completed names are then left out.
    if (!mended.undone.isEmpty()) {
        return interrupted +
               QStringLiteral("она отменена: %1.").arg(mended.undone.join(QStringLiteral(", ")));
    }
    if (!mended.completed.isEmpty()) {
        return interrupted + QStringLiteral("она завершена: %1.")
                                 .arg(mended.completed.join(QStringLiteral(", ")));
    }
    return {};
}

}  // namespace start_mend
