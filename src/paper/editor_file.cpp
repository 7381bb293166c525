// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/editor_file.h"

#include <QFileInfo>

namespace editor_file {

QString writeTarget(const QString& currentFileName) {
    if (currentFileName.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        return currentFileName;
    }
    // notes.txt becomes notes.txt.rtf, beside the original.
    return currentFileName + QStringLiteral(".rtf");
}

bool asksBeforeReplacing(const QString& target, const QString& documentFile) {
    const QFileInfo file(target);
    if (!file.exists()) {
        return false;
    }
    // With no document file yet, an existing target counts as unrelated.
    return documentFile.isEmpty() ||
           file.absoluteFilePath() != QFileInfo(documentFile).absoluteFilePath();
}

}  // namespace editor_file
