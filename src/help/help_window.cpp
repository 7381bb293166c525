// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "help/help_guide.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    looks::applyWindowLooks(this);

    exitButton = new PanelButton(QStringLiteral("&Выход"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));

    findField = new QLineEdit(this);
    findField->setObjectName(QStringLiteral("findField"));
    findField->setToolTip(QStringLiteral("Ctrl+F, затем Enter или F3 - следующее место"));
    findLabel = new QLabel(QStringLiteral("&Найти:"), this);
    findLabel->setObjectName(QStringLiteral("findLabel"));
    // The letter marked in the label works through its buddy: Alt with that letter puts the focus
    // in the find field.
    findLabel->setBuddy(findField);
    findNextButton = new QPushButton(QStringLiteral("Найти &далее"), this);
    findNextButton->setObjectName(QStringLiteral("findNextButton"));
    findNextButton->setAutoDefault(false);
    findStatus = new QLabel(this);
    findStatus->setObjectName(QStringLiteral("findStatus"));

    guideText = new QTextBrowser(this);
    guideText->setObjectName(QStringLiteral("guideText"));
    guideText->setAccessibleName(QStringLiteral("Справка"));
    guideText->setFont(looks::tahoma(13));
    // Links to places within the guide still work; this only keeps outside links from being opened
    // in another program.
    guideText->setOpenExternalLinks(false);
    guideText->setLineWrapMode(QTextEdit::WidgetWidth);
    // With the bar always there the text's width stays the same, so lines do not wrap anew when a
    // bar would appear.
    guideText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    guideText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    guideText->setHtml(help_guide::html());

    const QFontMetrics metrics(guideText->font());
    // Minimum sizes are counted in characters and lines of the guide's font, so they follow the
    // font's size.
    findField->setMinimumWidth(metrics.averageCharWidth() * 20);
    guideText->setMinimumSize(metrics.averageCharWidth() * 40, metrics.lineSpacing() * 10);

    auto* bar = new QHBoxLayout;
    bar->addWidget(exitButton);
    bar->addStretch(1);
    bar->addWidget(findLabel);
    bar->addWidget(findField, 1);
    bar->addWidget(findNextButton);
    bar->addWidget(findStatus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(guideText, 1);

    // About as large as the guide's lines are long, where the screen has room.
    resize(metrics.averageCharWidth() * 130, metrics.lineSpacing() * 40);

    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    onEvent(findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    onEvent(findField, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // A "Не найдено" left from the old text would say nothing true of the new one, so typing
    // clears it.
    onEvent(findField, &QLineEdit::textEdited, this, [this] { findStatus->clear(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    onEvent(find, &QShortcut::activated, this, [this] { startFinding(); });
    auto* findAgain = new QShortcut(QKeySequence::FindNext, this);
    onEvent(findAgain, &QShortcut::activated, this, [this] { findNext(); });
    // Escape closes the window as Выход does, wherever the focus is in it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    onEvent(escape, &QShortcut::activated, this, [this] { closeWindow(); });
}

void HelpWindow::showEvent(QShowEvent* event) {
    // A window without a screen of its own is measured against the primary one; with no screen at
    // all it keeps its size.
    if (const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QSize room = shown->availableGeometry().size() * 9 / 10;
        // The minimum is applied last and wins over the limit. On a screen with 1000 pixels free
        // the limit is 900, so a window 1040 wide shrinks to 900 unless its widgets need more.
        resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    QWidget::showEvent(event);
    looks::centreOnScreen(this);
}

// Выход
void HelpWindow::closeWindow() {
    close();
}

void HelpWindow::startFinding() {
    findField->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    findField->selectAll();
}

void HelpWindow::findNext() {
    const QString wanted = findField->text();
    findStatus->clear();
    // With nothing to look for, the focus goes to the field so that the text can be typed.
    if (wanted.isEmpty()) {
        startFinding();
        return;
    }
    // find() searches forward from the cursor without regard to case, then selects the match and
    // scrolls to it.
    if (guideText->find(wanted)) {
        return;
    }
    // Nothing below the cursor, so the search runs once more from the top. A sole match that is
    // already selected is therefore found again. The old cursor is kept because moving to the
    // start loses it, and it is put back when the text occurs nowhere.
    const QTextCursor before = guideText->textCursor();
    guideText->moveCursor(QTextCursor::Start);
    if (!guideText->find(wanted)) {
        guideText->setTextCursor(before);
        findStatus->setText(QStringLiteral("Не найдено"));
    }
}
