// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <png.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace window_icon {

namespace {

const QString kIconPath = QStringLiteral(":/icons/zachet.png");

// libpng straight from memory: the toolkit's image reader would first load and ask every image
// format plugin installed, which costs more than the decoding itself. The icon has no gamma or
// colour profile, so the pixels are the ones the toolkit's reader gives.
QImage decodePng(const QByteArray& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(),
                                          static_cast<png_size_t>(png.size()))) {
        return {};
    }
    // Blue, green, red, alpha in memory is the toolkit's ARGB32 on a little-endian machine.
    image.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage pixels(static_cast<int>(image.width), static_cast<int>(image.height),
                  QImage::Format_ARGB32);
    if (pixels.isNull() ||
        !png_image_finish_read(&image, nullptr, pixels.bits(),
                               static_cast<png_int_32>(pixels.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

}  // namespace

void install() {
    QFile file(kIconPath);
    QImage pixels;
    if (file.open(QIODevice::ReadOnly)) {
        pixels = decodePng(file.readAll());
    }
    // Should libpng refuse the icon, the toolkit's own reader has its say. The decoded pixels
    // are handed over, so that the pixmap takes their memory instead of a copy.
    QApplication::setWindowIcon(pixels.isNull() ? QIcon(kIconPath)
                                                : QIcon(QPixmap::fromImage(std::move(pixels))));
}

}  // namespace window_icon
