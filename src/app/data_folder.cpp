// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/atomic_write.h"

namespace data_folder {

namespace {

// The build writes this marker beside the starting files; it is not data.
const QString kStamp = QStringLiteral("stamp");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

Outcome failure(const QString& text) {
    return Outcome{false, false, text};
}

QStringList startingFiles(const QString& startingDataPath) {
    // A directory that does not exist gives an empty list, which startingData() uses to pass over
    // a candidate.
    QStringList names = QDir(startingDataPath).entryList(QDir::Files);
    names.removeAll(kStamp);
    return names;
}

// Any of the starting files or any .dat file means the teacher's data is already here.
bool holdsData(const QDir& folder, const QStringList& startingNames) {
    // Hidden files are listed too, so a hidden .dat file counts as data. The lock file
    // .zachet.lock does not, as its name ends otherwise.
    const QStringList present = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : present) {
        if (startingNames.contains(name, Qt::CaseInsensitive) ||
            name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Tries a real file, since permission bits alone do not show a read-only file system. The probe is
// deleted when it goes out of scope.
bool canWrite(const QDir& folder) {
    QTemporaryFile probe(folder.filePath(QStringLiteral(".zachet-probe-XXXXXX")));
    return probe.open();
}

}  // namespace

Outcome prepare(const QString& folderPath, const QString& startingDataPath) {
    const QFileInfo info(folderPath);
    const QString path = info.absoluteFilePath();
    if (info.exists() && !info.isDir()) {
        return failure(QStringLiteral("«%1» — это файл, а не папка. Программа не может хранить "
                                      "в нём данные и закрывается.")
                           .arg(shown(path)));
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        return failure(QStringLiteral("Не удалось создать папку данных «%1». Программа "
                                      "закрывается.")
                           .arg(shown(path)));
    }
    const QDir folder(path);
    if (!canWrite(folder)) {
        return failure(QStringLiteral("В папку данных «%1» нельзя записывать. Программа "
                                      "закрывается.")
                           .arg(shown(path)));
    }

    const QStringList names = startingFiles(startingDataPath);
    if (holdsData(folder, names)) {
        return Outcome{true, false, QString()};
    }
    if (names.isEmpty()) {
        return failure(QStringLiteral("Папка данных «%1» пуста, а начальных файлов программы "
                                      "не найдено. Программа закрывается.")
                           .arg(shown(path)));
    }
    const QDir source(startingDataPath);
    for (const QString& name : names) {
        // A new file as open() with 0666 makes it: the teacher's umask decides who else may
        // read the answers and the journal, and installed read-only files come writable.
        if (atomic_write::copy(source.filePath(name), folder.filePath(name))) {
            return failure(QStringLiteral("Не удалось записать файл %1 в папку данных «%2». "
                                          "Программа закрывается.")
                               .arg(name, shown(path)));
        }
    }
    return Outcome{true, true,
                   QStringLiteral("В папку данных «%1» положены начальные файлы программы. "
                                  "Здесь будут храниться тесты, журнал и статистика.")
                       .arg(shown(path))};
}

QString startingData() {
    // Installed and in the build tree alike, beside the binary's folder.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/zachet/data"));
    return startingFiles(folder).isEmpty() ? QString() : folder;
}

}  // namespace data_folder
