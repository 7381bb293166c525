// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's common looks: sky blue windows with white fields and black text in Tahoma, the
// same in a light and in a dark desktop theme.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>
#include <QString>
#include <Qt>

class QLineEdit;
class QWidget;

namespace looks {

inline QColor skyBlue() {
    return QColor(166, 202, 240);
}

// The text colour of warnings and alerts: a dark red that stays readable on sky blue and on
// white (plain red is not).
inline QColor alertRed() {
    return QColor(160, 0, 0);
}

// A dialog of fixed size with a title bar and a close box.
inline Qt::WindowFlags fixedDialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

// The font family the program writes in: Tahoma where it is installed, else the system's UI font.
QString fontFamily();

// The program's font at the given point size, so that scaling and the font DPI apply.
QFont uiFont(qreal pointSize, bool bold = false);

// The program's font as tall as the given character height in pixels at 96 dpi.
QFont tahoma(int pixelSize, bool bold = false);

// Every colour a window of the program uses, in all colour groups: sky blue window, white fields,
// black text, readable dark grey text when disabled. Nothing comes from the desktop theme.
QPalette windowPalette();

// Draws every control of the program with Qt's own Fusion style, which takes all its colours from
// the palette. A desktop style paints buttons, fields and check marks in colours of its own, and
// a dark one puts its dark buttons under the program's black texts.
void useProgramStyle();

// Sky blue background, the window palette and the program's font at 11 pixels (the toolkit's
// default height), for a whole window, drawn in the program's style.
void applyWindowLooks(QWidget* window);

// Shows text in the alert colour; the widget keeps the rest of its palette.
void setAlertColour(QWidget* widget);

// A password field that shows a star for each character and keeps the window's colours (a style
// sheet alone would cut it off from them and let the desktop theme's colours in).
void showPasswordStars(QLineEdit* field);

// Hints as the program shows them: black text on white.
void applyHintLooks();

// A hint as written, with \r breaking it into lines, in the form tooltips show.
QString hintText(const QString& hint);

// Gives a top-level window the size it asks for, made smaller where its screen leaves less room
// (with room for a title bar and frame), never smaller than its layout's minimum.
void resizeWithinScreen(QWidget* window, QSize wanted);

// Centres a top-level window on the screen it will be shown on.
void centreOnScreen(QWidget* window);

}  // namespace looks
