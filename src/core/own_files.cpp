// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/own_files.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/atomic_write.h"
#include "core/change_intent.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"

namespace own_files {

namespace {

// The lock the running program holds in its working folder.
const QString kLockFile = QStringLiteral(".zachet.lock");
// The probe by which the start checks that the folder can be written.
const QString kProbePrefix = QStringLiteral(".zachet-probe-");

bool statOf(const QString& path, struct stat& info) {
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool isOwnName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) ||
           fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ||
           fileName.compare(kLockFile, Qt::CaseInsensitive) == 0 ||
           fileName.compare(change_intent::kIntentFile, Qt::CaseInsensitive) == 0 ||
           fileName.startsWith(kProbePrefix, Qt::CaseInsensitive) ||
           atomic_write::isTemporaryName(fileName);
}

QString ownFileAt(const WorkFolder& folder, const QString& path) {
    struct stat folderInfo {};
    if (path.isEmpty() || !statOf(folder.path(), folderInfo)) {
        return {};
    }
    const QFileInfo target(path);
    // A name of the folder's own kind, whether or not such a file is there yet.
    struct stat parentInfo {};
    if (isOwnName(target.fileName()) && statOf(target.absolutePath(), parentInfo) &&
        sameFile(parentInfo, folderInfo)) {
        return target.fileName();
    }
    // Any other name, path or link that leads to one of them.
    struct stat targetInfo {};
    if (!statOf(path, targetInfo)) {
        return {};
    }
    const QDir dir(folder.path());
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat info {};
        if (isOwnName(name) && statOf(dir.filePath(name), info) && sameFile(info, targetInfo)) {
            return name;
        }
    }
    return {};
}

void refuseOwnFile(const WorkFolder& folder, const QString& path) {
    const QString own = ownFileAt(folder, path);
    if (!own.isEmpty()) {
        throw RunTimeError(
            QStringLiteral("Файл\n%1\n— это файл программы %2 в её рабочей папке. Записать в "
                           "него нельзя: выберите другое имя файла или другую папку.")
                .arg(QDir::toNativeSeparators(path), own));
    }
}

}  // namespace own_files
