#pragma once
// A flat sky blue panel that acts as a push button; it takes the tooltip background colour
// while the mouse is over it. It is a real button, so the keyboard and screen readers use it.

#include <QPushButton>

class PanelButton : public QPushButton {
    Q_OBJECT
public:
    explicit PanelButton(const QString& caption, QWidget* parent = nullptr);
};
