#include "results/journal_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "results/journal_guard.h"
#include "results/journal_lines.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "testing/results_files.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

constexpr int kListPointSize = 10;

}  // namespace

JournalWindow::JournalWindow(ProgramState& state, Forms& forms)
    : QDialog(nullptr, looks::fixedDialogFlags()), state_(state), forms_(forms) {
    setObjectName(QStringLiteral("OKRightDlg3_1"));
    setWindowTitle(QStringLiteral("     Журнал оценок"));
    looks::applyWindowLooks(this);

    Panel2 = new PanelButton(QStringLiteral("Очистить"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel1 = new PanelButton(QStringLiteral("Выход"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panels = new QHBoxLayout;
    panels->setSpacing(2);
    for (PanelButton* panel : {Panel2, Panel1}) {
        panel->setFixedSize(110, 25);
        panels->addWidget(panel);
    }
    panels->addStretch();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Журнал оценок"));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(Memo1);
    setFixedSize(620, 460);

    onEvent(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    onEvent(Panel2, &QPushButton::clicked, this, [this] { Panel2Click(); });
}

void JournalWindow::fill() {
    Memo1->clear();
    QFont font = Memo1->font();
    font.setPointSize(kListPointSize);
    Memo1->setFont(font);
    const QStringList lines = journal_lines::lines(results_files::readJournal(state_.folder));
    if (!lines.isEmpty()) {
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

void JournalWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Memo1->setFocus();
}

void JournalWindow::clearList() {
    Memo1->clear();
}

// Выход
void JournalWindow::Panel1Click() {
    accept();
}

// Очистить
void JournalWindow::Panel2Click() {
    forms_.journalGuard->exec();
}
