// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panel_button.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>

#include "widgets/looks.h"

namespace {

// The looks of panel buttons, for one button or for a row of them. Under the mouse a button
// takes the system's hint colours, text and background together, so it stays readable in any
// theme.
QString panelStyleSheet() {
    const QPalette system = QGuiApplication::palette();
    const QPalette own = looks::windowPalette();
    // A raised tile: light top-left edge, dark bottom-right edge.
    return QStringLiteral(
               "PanelButton { background-color: %1; color: %2;"
               " border-style: solid; border-width: 1px;"
               " border-color: white #808080 #808080 white; padding: 2px 4px; }"
               "PanelButton:hover { background-color: %3; color: %4; }"
               "PanelButton:pressed { border-color: #808080 white white #808080; }"
               "PanelButton:focus { border: 1px dotted black; }"
               "PanelButton:disabled { background-color: %1; color: %5; }")
        .arg(looks::skyBlue().name(), own.color(QPalette::Active, QPalette::ButtonText).name(),
             system.color(QPalette::ToolTipBase).name(), system.color(QPalette::ToolTipText).name(),
             own.color(QPalette::Disabled, QPalette::ButtonText).name());
}

void setUp(PanelButton* button, const QString& caption) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(caption.trimmed());
}

}  // namespace

PanelButton::PanelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setUp(this, caption);
    setStyleSheet(panelStyleSheet());
}

PanelButton::PanelButton(const QString& caption, PanelRow* row, InRow) : QPushButton(caption, row) {
    setUp(this, caption);
}

void PanelButton::keyPressEvent(QKeyEvent* event) {
    // A push button outside a dialog answers Space only; a panel button answers Enter as well.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

PanelRow::PanelRow(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // As tall as its buttons, like a row laid out directly in the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(panelStyleSheet());
}

PanelButton* PanelRow::addButton(const QString& caption) {
    auto* button = new PanelButton(caption, this, PanelButton::InRow{});
    layout()->addWidget(button);
    return button;
}
