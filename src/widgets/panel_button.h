// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flat sky blue panel that acts as a push button; it takes the tooltip background colour
// while the mouse is over it. It is a real button, so the keyboard and screen readers use it:
// Space and Enter press it when it has the focus.

#include <QPushButton>
#include <QWidget>

class PanelRow;

class PanelButton : public QPushButton {
    Q_OBJECT
public:
    explicit PanelButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PanelRow;
    // A button of a row takes its looks from the row.
    struct InRow {};
    PanelButton(const QString& caption, PanelRow* row, InRow);
};

// A row of panel buttons, left to right, that holds their looks once for all of them: the style
// is then read and matched once, not once for each button.
class PanelRow : public QWidget {
    Q_OBJECT
public:
    explicit PanelRow(QWidget* parent = nullptr);

    // A new panel button at the end of the row.
    PanelButton* addButton(const QString& caption);
};
