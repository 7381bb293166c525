#include "results/journal_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "core/work_folder.h"
#include "results/journal_lines.h"
#include "widgets/busy_cursor.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

constexpr int kListPointSize = 10;

}  // namespace

JournalWindow::JournalWindow(const WorkFolder& folder)
    : QDialog(nullptr, looks::fixedDialogFlags()), folder_(folder) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(QStringLiteral("     Журнал оценок"));
    looks::applyWindowLooks(this);

    clearButton = new PanelButton(QStringLiteral("Очистить"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    exitButton = new PanelButton(QStringLiteral("Выход"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    auto* panels = new QHBoxLayout;
    panels->setSpacing(2);
    for (PanelButton* panel : {clearButton, exitButton}) {
        panel->setFixedSize(110, 25);
        panels->addWidget(panel);
    }
    panels->addStretch();

    journalList = new QPlainTextEdit(this);
    journalList->setObjectName(QStringLiteral("journalList"));
    journalList->setReadOnly(true);
    journalList->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    journalList->setLineWrapMode(QPlainTextEdit::NoWrap);
    journalList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    journalList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    journalList->setAccessibleName(QStringLiteral("Журнал оценок"));
    QPalette memoPalette = journalList->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    journalList->setPalette(memoPalette);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(journalList);
    setFixedSize(620, 460);

    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    onEvent(clearButton, &QPushButton::clicked, this, [this] { askPasswordToClear(); });
}

void JournalWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void JournalWindow::fill() {
    journalList->clear();
    QFont font = journalList->font();
    font.setPointSize(kListPointSize);
    journalList->setFont(font);
    const BusyCursor busy;
    const QString text = journal_lines::text(folder_);
    if (!text.isEmpty()) {
        journalList->setPlainText(text);
    }
}

void JournalWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    journalList->setFocus();
}

void JournalWindow::clearList() {
    journalList->clear();
}

// Выход
void JournalWindow::closeWindow() {
    accept();
}

// Очистить
void JournalWindow::askPasswordToClear() {
    requests_.askPasswordToClear();
}
