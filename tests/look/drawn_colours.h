// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as a window draws them on screen, whatever style draws it: the contrast of a widget's
// text against what lies under it, and how far a check box or round button differs between its
// two states.

#include <QColor>
#include <QString>
#include <optional>

class QAbstractButton;
class QWidget;

namespace drawn_colours {

// The WCAG contrast of two colours, from 1 : 1 to 21 : 1.
double contrast(const QColor& a, const QColor& b);

// The contrast nine in ten of the widget's text pixels reach against the pixels they cover,
// found by drawing the window's part under the widget with and without the text (a field gets a
// sample text); nothing for a widget that shows no text of its own. Draw with text antialiasing
// off, so that each text pixel has the text's own colour.
struct TextContrast {
    int pixels = 0;  // how many pixels the text changes by 1.2 : 1 or more; none when unseen
    double ratio = 1;
};
std::optional<TextContrast> textContrast(QWidget* window, QWidget* widget);

// How many pixels of a check box or round button, as its style draws it, differ by a contrast of
// at least 3 : 1 between the checked and the unchecked state, enabled or disabled.
int pixelsTellingTheStateApart(const QAbstractButton* button, bool enabled);

}  // namespace drawn_colours
