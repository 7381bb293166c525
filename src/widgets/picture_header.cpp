// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/picture_header.h"

#include <QImageReader>
#include <QSize>

namespace picture_header {

bool looksDecodable(const QString& path) {
    QImageReader reader(path, QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead()) {
        return false;
    }
    const QSize size = reader.size();
    // The limit is in megabytes, and 0 means none. The 64-bit product keeps large dimensions from
    // overflowing.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return size.isValid() && !size.isEmpty() &&
           (limit == 0 || qint64(size.width()) * size.height() * 4 <= limit);
}

}  // namespace picture_header
