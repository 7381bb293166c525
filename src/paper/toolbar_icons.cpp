// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/toolbar_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace toolbar_icons {
namespace {

// Side of the square pixmap in pixels. The letters and text lines are placed by it, but the shapes
// painted in drawn use fixed coordinates that fit 22, so a change here means changing those too.
constexpr int kSize = 22;

QString themeName(Picture picture) {
    // There is no default label, so compilers that warn about unhandled enum values can point out
    // a picture without a name. A value outside the list gets the empty string after the switch.
    switch (picture) {
        case Picture::Open:
            return QStringLiteral("document-open");
        case Picture::Save:
            return QStringLiteral("document-save");
        case Picture::Print:
            return QStringLiteral("document-print");
        case Picture::Cut:
            return QStringLiteral("edit-cut");
        case Picture::Copy:
            return QStringLiteral("edit-copy");
        case Picture::Paste:
            return QStringLiteral("edit-paste");
        case Picture::Bold:
            return QStringLiteral("format-text-bold");
        case Picture::Italic:
            return QStringLiteral("format-text-italic");
        case Picture::Underline:
            return QStringLiteral("format-text-underline");
        case Picture::AlignLeft:
            return QStringLiteral("format-justify-left");
        case Picture::AlignCentre:
            return QStringLiteral("format-justify-center");
        case Picture::AlignRight:
            return QStringLiteral("format-justify-right");
        case Picture::Bullets:
            return QStringLiteral("format-list-unordered");
    }
    return {};
}

// A letter, as Russian word processors mark the styles: Ж bold, К italic, Ч underlined.
void drawLetter(QPainter& painter, const QString& letter, bool bold, bool italic, bool underline) {
    QFont font(QStringLiteral("DejaVu Serif"));
    // A size in pixels rather than points keeps the letter in proportion to the pixmap whatever
    // the screen's resolution.
    font.setPixelSize(16);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letter);
}

// Text lines of alternating length, placed as the alignment puts them.
void drawLines(QPainter& painter, Qt::Alignment alignment, bool bullets) {
    for (int row = 0; row < 4; ++row) {
        const int y = 4 + row * 4;
        // Rows lie at y = 4, 8, 12 and 16. The long lines start at x = 3 in every alignment, so
        // the short ones show the difference: 3 on the left, (22 - 10) / 2 = 6 in the centre, 22 -
        // 3 - 10 = 9 on the right. Bulleted lines are all 12 long and run from 8 to 20.
        const int length = bullets ? 12 : (row % 2 == 0 ? 16 : 10);
        int x = 3;
        if (alignment == Qt::AlignHCenter) {
            x = (kSize - length) / 2;
        } else if (alignment == Qt::AlignRight) {
            x = kSize - 3 - length;
        }
        if (bullets) {
            painter.drawRect(3, y - 1, 2, 2);
            // Replaces the x chosen by alignment, so the line clears the square mark.
            x = 8;
        }
        painter.drawLine(x, y, x + length, y);
    }
}

QIcon drawn(Picture picture) {
    const QStyle* style = QApplication::style();
    switch (picture) {
        case Picture::Open:
            return style->standardIcon(QStyle::SP_DialogOpenButton);
        case Picture::Save:
            return style->standardIcon(QStyle::SP_DialogSaveButton);
        default:
            break;
    }
    QPixmap pixmap(kSize, kSize);
    // A new pixmap holds undefined pixels until it is filled; the transparent ground lets the tool
    // bar show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // No brush is set, so drawRect leaves outlines and overlapping rectangles show through each
    // other. The solid patch in Paste therefore needs fillRect.
    painter.setPen(QPen(Qt::black, 1.5));
    switch (picture) {
        case Picture::Print:
            painter.drawRect(3, 8, 16, 8);
            painter.drawRect(6, 3, 10, 5);
            painter.drawRect(6, 14, 10, 5);
            break;
        case Picture::Cut:
            drawLetter(painter, QStringLiteral("✂"), false, false, false);
            break;
        case Picture::Copy:
            painter.drawRect(3, 3, 10, 12);
            painter.drawRect(8, 7, 10, 12);
            break;
        case Picture::Paste:
            painter.drawRect(4, 4, 14, 16);
            painter.fillRect(8, 2, 6, 4, Qt::black);
            break;
        case Picture::Bold:
            drawLetter(painter, QStringLiteral("Ж"), true, false, false);
            break;
        case Picture::Italic:
            drawLetter(painter, QStringLiteral("К"), false, true, false);
            break;
        case Picture::Underline:
            drawLetter(painter, QStringLiteral("Ч"), false, false, true);
            break;
        case Picture::AlignLeft:
            drawLines(painter, Qt::AlignLeft, false);
            break;
        case Picture::AlignCentre:
            drawLines(painter, Qt::AlignHCenter, false);
            break;
        case Picture::AlignRight:
            drawLines(painter, Qt::AlignRight, false);
            break;
        case Picture::Bullets:
            drawLines(painter, Qt::AlignLeft, true);
            break;
        // Open and Save have already returned above; any other unlisted value ends as a blank
        // icon.
        default:
            break;
    }
    return QIcon(pixmap);
}

}  // namespace

QIcon icon(Picture picture) {
    // The fallback is an argument, so it is prepared even when the theme has the icon.
    return QIcon::fromTheme(themeName(picture), drawn(picture));
}

}  // namespace toolbar_icons
