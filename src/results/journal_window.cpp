// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/journal_window.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "core/work_folder.h"
#include "results/journal_lines.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

constexpr int kListPointSize = 10;

// Adds a button with a fixed object name and an accessible name derived from its caption, so the
// two stay in step when the caption changes.
PanelButton* addPanel(PanelRow* row, const char* name, const QString& caption) {
    PanelButton* panel = row->addButton(caption);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAccessibleName(dialog_buttons::spokenCaption(caption));
    return panel;
}

}  // namespace

JournalWindow::JournalWindow(const WorkFolder& folder)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMaximizeButtonHint),
      folder_(folder) {
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(QStringLiteral("     Журнал оценок"));
    looks::applyWindowLooks(this);

    auto* panels = new PanelRow(this);
    clearButton = addPanel(panels, "clearButton", QStringLiteral("&Очистить"));
    exportCsvButton = addPanel(panels, "exportCsvButton", QStringLiteral("Экспорт в CS&V…"));
    exportPdfButton = addPanel(panels, "exportPdfButton", QStringLiteral("Экспорт в &PDF…"));
    exitButton = addPanel(panels, "exitButton", QStringLiteral("Вы&ход"));
    dialog_buttons::evenWidths({clearButton, exportCsvButton, exportPdfButton, exitButton});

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
    QFont listFont = journalList->font();
    listFont.setPointSize(kListPointSize);
    journalList->setFont(listFont);
    const QFontMetrics listMetrics(listFont);
    journalList->setMinimumSize(listMetrics.averageCharWidth() * 40, listMetrics.lineSpacing() * 8);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels, 0, Qt::AlignLeft);
    layout->addWidget(journalList, 1);
    // It opens with room for some seventy letters by twenty-five lines of grades, less where the
    // screen is smaller.
    const QSize listRoom(listMetrics.averageCharWidth() * 70, listMetrics.lineSpacing() * 25);
    looks::resizeWithinScreen(
        this, minimumSizeHint() + (listRoom - journalList->minimumSize()).expandedTo(QSize(0, 0)));

    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    onEvent(clearButton, &QPushButton::clicked, this, [this] { askPasswordToClear(); });
    onEvent(exportCsvButton, &QPushButton::clicked, this, [this] { requests_.exportCsv(); });
    onEvent(exportPdfButton, &QPushButton::clicked, this, [this] { requests_.exportPdf(); });
}

void JournalWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void JournalWindow::fill() {
    // The old text goes before the file is read, so if reading throws, the list is left blank
    // rather than showing outdated grades.
    journalList->clear();
    QFont font = journalList->font();
    // Ctrl with the mouse wheel zooms a read-only QPlainTextEdit by changing its font, so each
    // fill returns to the standard size.
    font.setPointSize(kListPointSize);
    journalList->setFont(font);
    // Lives until the end of the function, covering both the reading and the setting of the text,
    // and is also released if reading throws.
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

// Blanks only the display; the journal file is not touched.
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
