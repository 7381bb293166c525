#pragma once
// The program's common looks: sky blue windows in Tahoma.

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QWidget;

namespace looks {

inline QColor skyBlue() {
    return QColor(166, 202, 240);
}

// A dialog of fixed size with a title bar and a close box.
inline Qt::WindowFlags fixedDialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

// Tahoma of the given character height in pixels.
QFont tahoma(int pixelSize, bool bold = false);

// Sky blue background, Tahoma 11 pixels (the toolkit's default height), for a whole window.
void applyWindowLooks(QWidget* window);

// A hint as written, with \r breaking it into lines, in the form tooltips show.
QString hintText(const QString& hint);

// Centres a top-level window on the screen it will be shown on.
void centreOnScreen(QWidget* window);

}  // namespace looks
