// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An up-down counter bound to a line edit: its arrows (and the Up and Down keys in the edit)
// step a position within a range and write it into the edit; a valid number typed into the
// edit moves the position (clamped to the range), while the edit keeps any text typed into it.

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent = nullptr);

    int position() const { return position_; }
    // Moves the position (clamped); the edit keeps its text.
    void setPosition(int position);
    void stepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followBuddy(const QString& text);

    QToolButton* upButton = nullptr;
    QToolButton* downButton = nullptr;

    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    int position_;
};
