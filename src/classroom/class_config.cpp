// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_config.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace class_config {

namespace {

const QString kFolderKey = QStringLiteral("folder");
const QString kOutboxKey = QStringLiteral("outbox");

// The user's own configuration folder: $XDG_CONFIG_HOME, else ~/.config.
QString userConfigHome() {
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) {
        return home;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

// The configuration files in the order they are asked: the system-wide ones of $XDG_CONFIG_DIRS
// (else /etc/xdg), the first one first, then the user's.
QStringList configFiles() {
    QStringList folders;
    for (const QString& folder :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) {
            folders << folder;
        }
    }
    if (folders.isEmpty()) {
        folders << QStringLiteral("/etc/xdg");
    }
    folders << userConfigHome();
    QStringList files;
    for (const QString& folder : folders) {
        files << folder + u'/' + kConfigFile;
    }
    return files;
}

QString firstValue(const QString& key) {
    for (const QString& file : configFiles()) {
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        // A value with a comma in it is read back as a list: it is the path all the same.
        const QString value =
            QSettings(file, QSettings::IniFormat).value(key).toStringList().join(u',').trimmed();
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

}  // namespace

QString classFolder() {
    return firstValue(kFolderKey);
}

QString outboxFolder() {
    return firstValue(kOutboxKey);
}

void rememberClassFolder(const QString& folder) {
    const QString file = userConfigHome() + u'/' + kConfigFile;
    QSettings settings(file, QSettings::IniFormat);
    // A folder that cannot be remembered is still used for this run; the next start asks again.
    settings.setValue(kFolderKey, folder);
}

}  // namespace class_config
