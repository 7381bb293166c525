#include "widgets/panel_button.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>

#include "widgets/looks.h"

namespace {

// The looks of panel buttons, for one button or for a row of them.
QString panelStyleSheet() {
    const QString hover = QGuiApplication::palette().color(QPalette::ToolTipBase).name();
    // A raised tile: light top-left edge, dark bottom-right edge.
    return QStringLiteral(
               "PanelButton { background-color: %1; color: black;"
               " border-style: solid; border-width: 1px;"
               " border-color: white #808080 #808080 white; padding: 2px 4px; }"
               "PanelButton:hover { background-color: %2; }"
               "PanelButton:pressed { border-color: #808080 white white #808080; }"
               "PanelButton:focus { border: 1px dotted black; }"
               "PanelButton:disabled { color: #808080; }")
        .arg(looks::skyBlue().name(), hover);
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
