// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buttons every dialog of the program shares, with the object names tests find them by.

#include <QList>
#include <QString>

class QPushButton;
class QWidget;

namespace dialog_buttons {

// The default button, pressed by Enter anywhere in the dialog ("okButton"); Alt+O presses it too.
QPushButton* ok(QWidget* parent, const QString& caption = QStringLiteral("&OK"));
// Отмена, never pressed by Enter ("cancelButton"), pressed by Alt+Т and Escape.
QPushButton* cancel(QWidget* parent);

// A caption as a screen reader says it: without the accelerator's & and a trailing "…".
QString spokenCaption(const QString& caption);

// Gives every button the width of the widest, so that a row of them looks even.
void evenWidths(const QList<QPushButton*>& buttons);

}  // namespace dialog_buttons
