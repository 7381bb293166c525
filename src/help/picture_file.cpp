// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

#include "core/run_time_error.h"

namespace picture_file {

QImage load(const QString& path) {
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile()) {
        throw RunTimeError(QStringLiteral("Рисунок не найден: файла \"%1\" нет.").arg(path));
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        throw RunTimeError(QStringLiteral("Рисунок \"%1\" не удалось прочитать: %2.")
                               .arg(path, reader.errorString()));
    }
    return image;
}

}  // namespace picture_file
