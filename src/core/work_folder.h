// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working folder: where every data file and picture lives, captured once at start.

#include <QDir>
#include <QString>

class WorkFolder {
public:
    explicit WorkFolder(const QString& path) : dir_(path) {}
    static WorkFolder current() { return WorkFolder(QDir::currentPath()); }

    QString path() const { return dir_.absolutePath(); }
    QString file(const QString& name) const { return dir_.absoluteFilePath(name); }

private:
    QDir dir_;
};
