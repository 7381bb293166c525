#include "help/help_window.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include "help/help_guide.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Справка"));
    looks::applyWindowLooks(this);
    setFixedSize(900, 650);

    Panel1 = new PanelButton(QStringLiteral("Выход"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(89, 25);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Справка"));
    Memo1->setReadOnly(true);
    Memo1->setFont(looks::tahoma(13));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(palette);
    Memo1->setPlainText(help_guide::text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Panel1, 0, Qt::AlignLeft);
    layout->addWidget(Memo1, 1);

    onEvent(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    // Escape closes the window as Выход does, wherever the focus is in it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    onEvent(escape, &QShortcut::activated, this, [this] { Panel1Click(); });
}

void HelpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    looks::centreOnScreen(this);
}

// Выход
void HelpWindow::Panel1Click() {
    close();
}
