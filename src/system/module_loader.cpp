// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace module_loader {

namespace {

QString binaryFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Command-line tools may run without an application object.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

}  // namespace

QStringList folders() {
    const QString chosen = qEnvironmentVariable(kFolderVariable);
    if (!chosen.isEmpty()) {
        return {chosen};
    }
    // Installed and in the build tree alike, the modules are in ../lib/zachet beside the binary:
    // a folder only whoever may replace the binary can write.
    return {QDir::cleanPath(binaryFolder() + QStringLiteral("/../lib/zachet"))};
}

QString fileName(const QString& module) {
    return QStringLiteral("lib%1.so").arg(module);
}

Entry resolve(const QString& module, const char* symbol) {
    Entry entry;
    for (const QString& folder : folders()) {
        const QString path = QDir(folder).filePath(fileName(module));
        if (!QFileInfo::exists(path)) {
            continue;
        }
        QLibrary library(path);
        if (!library.load()) {
            entry.error = library.errorString();
            // A file that exists but does not load ends the search, so its own error is reported
            // and a copy in a later folder is not tried.
            return entry;
        }
        entry.function = library.resolve(symbol);
        if (entry.function == nullptr) {
            entry.error = library.errorString();
        }
        return entry;
    }
    entry.error = QStringLiteral("%1 нет в %2").arg(fileName(module), folders().join(u", "));
    return entry;
}

}  // namespace module_loader
