#include "help/help_window.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include "help/help_guide.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    looks::applyWindowLooks(this);
    setFixedSize(900, 650);

    exitButton = new PanelButton(QStringLiteral("Выход"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setFixedSize(89, 25);

    guideText = new QPlainTextEdit(this);
    guideText->setObjectName(QStringLiteral("guideText"));
    guideText->setAccessibleName(QStringLiteral("Справка"));
    guideText->setReadOnly(true);
    guideText->setFont(looks::tahoma(13));
    guideText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    guideText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    guideText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = guideText->palette();
    palette.setColor(QPalette::Base, Qt::white);
    guideText->setPalette(palette);
    guideText->setPlainText(help_guide::text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(exitButton, 0, Qt::AlignLeft);
    layout->addWidget(guideText, 1);

    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Escape closes the window as Выход does, wherever the focus is in it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    onEvent(escape, &QShortcut::activated, this, [this] { closeWindow(); });
}

void HelpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    looks::centreOnScreen(this);
}

// Выход
void HelpWindow::closeWindow() {
    close();
}
