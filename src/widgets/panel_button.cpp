#include "widgets/panel_button.h"

#include <QGuiApplication>
#include <QPalette>

#include "widgets/looks.h"

PanelButton::PanelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption.trimmed());
    const QString hover = QGuiApplication::palette().color(QPalette::ToolTipBase).name();
    // A raised tile: light top-left edge, dark bottom-right edge.
    setStyleSheet(
        QStringLiteral("PanelButton { background-color: %1; color: black;"
                       " border-style: solid; border-width: 1px;"
                       " border-color: white #808080 #808080 white; padding: 2px 4px; }"
                       "PanelButton:hover { background-color: %2; }"
                       "PanelButton:pressed { border-color: #808080 white white #808080; }"
                       "PanelButton:focus { border: 1px dotted black; }"
                       "PanelButton:disabled { color: #808080; }")
            .arg(looks::skyBlue().name(), hover));
}
