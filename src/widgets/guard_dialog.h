// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the small password dialogs in front of teacher functions: a masked field, OK and
// Отмена. OK runs the subclass's check and always closes the dialog; every other way of closing
// it (Отмена, Escape, the close box) runs the cancel handling. The field is emptied either way,
// with its undo history, so that no undo brings the password back. The dialog is at least as
// wide as its caption needs in the title bar's font.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// Empties a password field and drops its undo history (QLineEdit::clear() keeps it).
void emptyPasswordField(QLineEdit* field);

class GuardDialog : public QDialog {
    Q_OBJECT
public:
    // prompt may be empty: then the dialog has no label above the field.
    GuardDialog(const QString& caption, const QString& prompt, QWidget* parent = nullptr);

    void reject() override;

protected:
    // The password field's text, for the subclass's check.
    QString typedPassword() const;
    // Empties the password field with its undo history.
    void emptyTypedPassword();
    // Lays a labelled field above the password field and another below it; Tab goes through
    // the three fields top to bottom, then OK and Отмена.
    void surroundPasswordField(QLabel* aboveLabel, QLineEdit* above, QLabel* belowLabel,
                               QLineEdit* below);

    virtual void checkEntry() = 0;
    // What cancelling does besides emptying the field.
    virtual void onCancelled() {}
    void showEvent(QShowEvent* event) override;

private:
    void okPressed();
    // Widens the layout to the caption's width in the title bar's current font.
    void fitCaption();

    QLabel* promptLabel = nullptr;
    QLineEdit* passwordField = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QSpacerItem* captionRoom_ = nullptr;
};
