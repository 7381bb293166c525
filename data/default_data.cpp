// SPDX-License-Identifier: GPL-3.0-or-later
#include "default_data.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "password/password_store.h"
#include "settings/settings_files.h"

namespace {

void writeEmpty(const WorkFolder& folder, const char* name) {
    record_file::rewrite(folder.file(QString::fromLatin1(name)), {});
}

// An alarm clock for the settings dialog.
QImage drawClock() {
    QImage image(64, 64, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background must be filled before painting.
    image.fill(QColor(166, 202, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QPointF(14, 12), 8, 8);
    painter.drawEllipse(QPointF(50, 12), 8, 8);
    // The face comes after the bells and hides their inner edges: the centres are about 29 pixels
    // apart, less than the radii 24 + 8.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(32, 35), 24, 24);
    for (int hour = 0; hour < 12; ++hour) {
        // Steps of 30 degrees clockwise from the top; cosine is negated because y grows downwards.
        // Hour 3 gives the direction (1, 0), a tick from (51, 35) to (54, 35).
        const double angle = hour * M_PI / 6;
        const QPointF centre(32, 35);
        painter.drawLine(centre + QPointF(std::sin(angle), -std::cos(angle)) * 19,
                         centre + QPointF(std::sin(angle), -std::cos(angle)) * 22);
    }
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(QPointF(32, 35), QPointF(32, 19));
    painter.drawLine(QPointF(32, 35), QPointF(43, 40));
    return image;
}

// A school building for the About window.
QImage drawSchool() {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(166, 202, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(80, 160, 60));
    painter.drawRect(0, 100, 160, 20);
    painter.setBrush(QColor(230, 200, 150));
    painter.drawRect(20, 45, 120, 55);
    painter.setBrush(QColor(170, 40, 40));
    // The roof overhangs the walls by 8 pixels on each side and overlaps their top by 2, so no sky
    // shows between them.
    painter.drawPolygon(QPolygonF({QPointF(12, 47), QPointF(80, 12), QPointF(148, 47)}));
    painter.setBrush(QColor(120, 180, 230));
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 2; ++row) {
            // Leaves room for the door at x 68 to 92: the lower windows of columns 1 and 2 would
            // span 58 to 74 and 86 to 102.
            if (row == 1 && (column == 1 || column == 2)) {
                continue;
            }
            painter.drawRect(30 + column * 28, 53 + row * 24, 16, 14);
        }
    }
    painter.setBrush(QColor(110, 70, 30));
    painter.drawRect(68, 75, 24, 25);
    painter.setBrush(QColor(250, 210, 0));
    painter.drawEllipse(QPointF(80, 32), 6, 6);
    return image;
}

}  // namespace

namespace default_data {

void write(const WorkFolder& folder) {
    QDir().mkpath(folder.path());
    question_bank::writeQuestions(question_bank::bankPath(folder), {});
    question_bank::writeLineCount(folder, 0);
    password_store::writeRecord(folder, password_store::encode("", {}));
    for (const char* name : {"fat.dat", "temy.dat", "fn.dat", "statistika2.dat", "ocenka2.dat"}) {
        writeEmpty(folder, name);
    }
    settings_files::saveTimeSettings(folder, TimeSettingsRecord{});
    // If the clock cannot be saved, the school is not drawn at all; the error names both files in
    // either case, and the files written earlier stay.
    if (!drawClock().save(folder.file(QStringLiteral("clock.bmp")), "BMP") ||
        !drawSchool().save(folder.file(QStringLiteral("sholl.bmp")), "BMP")) {
        throw RunTimeError::writeFailed(QStringLiteral("clock.bmp, sholl.bmp"), QString());
    }
}

}  // namespace default_data
