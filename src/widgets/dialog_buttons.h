#pragma once
// The buttons every dialog of the program shares, with the object names tests find them by.

#include <QString>

class QPushButton;
class QWidget;

namespace dialog_buttons {

// The default button, pressed by Enter anywhere in the dialog ("okButton").
QPushButton* ok(QWidget* parent, const QString& caption = QStringLiteral("OK"));
// Отмена, never pressed by Enter ("cancelButton").
QPushButton* cancel(QWidget* parent);

}  // namespace dialog_buttons
