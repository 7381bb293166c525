#include "results/statistics_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "results/question_statistics.h"
#include "results/statistics_guard.h"
#include "results/statistics_report.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

constexpr int kListPointSize = 10;

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

StatisticsWindow::StatisticsWindow(ProgramState& state, Services& services, Forms& forms)
    : QDialog(nullptr, looks::fixedDialogFlags()),
      state_(state),
      services_(services),
      forms_(forms) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Статистика"));
    buildLayout();
    connectHandlers();
}

void StatisticsWindow::buildLayout() {
    looks::applyWindowLooks(this);

    auto makePanel = [this](const QString& name, const QString& caption) {
        auto* panel = new PanelButton(caption, this);
        panel->setObjectName(name);
        panel->setFixedSize(110, 25);
        return panel;
    };
    Panel1 = makePanel(QStringLiteral("Panel1"), QStringLiteral("Статистика"));
    Panel1->setToolTip(QStringLiteral("Вопросы, на которые ответили не все учащиеся."));
    Panel2 = makePanel(QStringLiteral("Panel2"), QStringLiteral("Очистить"));
    Panel2->setToolTip(
        QStringLiteral("Удаляются безвозвратно,  вопросы, на которые ответили не все учащиеся."));
    Panel3 = makePanel(QStringLiteral("Panel3"), QStringLiteral("Упорядочить"));
    Panel4 = makePanel(QStringLiteral("Panel4"), QStringLiteral("Выход"));
    auto* panels = new QHBoxLayout;
    panels->setSpacing(2);
    for (PanelButton* panel : {Panel1, Panel2, Panel3, Panel4}) {
        panels->addWidget(panel);
    }
    panels->addStretch();

    Label1 = makeLabel(QStringLiteral("Label1"), QString(), this);
    Label1->setFont(looks::tahoma(12));
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setFixedSize(600, 470);
    Memo2->setAccessibleName(QStringLiteral("Статистика ответов на вопросы"));
    QPalette memoPalette = Memo2->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo2->setPalette(memoPalette);
    Label1->setBuddy(Memo2);

    Label4 = makeLabel(QStringLiteral("Label4"), QString(), this);
    Label4->setFont(looks::tahoma(12));
    Label13 = makeLabel(QStringLiteral("Label13"), QString(), this);
    Label2 = makeLabel(QStringLiteral("Label2"), QString(), this);
    Label3 = makeLabel(QStringLiteral("Label3"), QString(), this);
    Label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("Пятерок - "), this);
    Label7 = makeLabel(QStringLiteral("Label7"), QString(), this);
    Label6 = makeLabel(QStringLiteral("Label6"), QStringLiteral("Четверок - "), this);
    Label8 = makeLabel(QStringLiteral("Label8"), QString(), this);
    Label9 = makeLabel(QStringLiteral("Label9"), QStringLiteral("Троек - "), this);
    Label11 = makeLabel(QStringLiteral("Label11"), QString(), this);
    Label10 = makeLabel(QStringLiteral("Label10"), QStringLiteral("Двоек - "), this);
    Label12 = makeLabel(QStringLiteral("Label12"), QString(), this);

    auto* journalTitle = new QHBoxLayout;
    journalTitle->addWidget(Label4);
    journalTitle->addWidget(Label13);
    journalTitle->addStretch();
    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(6);
    counts->addWidget(Label5, 0, 0);
    counts->addWidget(Label7, 0, 1);
    counts->addWidget(Label6, 1, 0);
    counts->addWidget(Label8, 1, 1);
    counts->addWidget(Label9, 0, 3);
    counts->addWidget(Label11, 0, 4);
    counts->addWidget(Label10, 1, 3);
    counts->addWidget(Label12, 1, 4);
    counts->setColumnMinimumWidth(1, 40);
    counts->setColumnMinimumWidth(2, 20);
    counts->setColumnMinimumWidth(4, 40);
    counts->setColumnStretch(5, 1);

    auto* journal = new QVBoxLayout;
    journal->addLayout(journalTitle);
    journal->addSpacing(8);
    journal->addWidget(Label2);
    journal->addWidget(Label3);
    journal->addSpacing(12);
    journal->addLayout(counts);
    journal->addStretch();

    auto* list = new QVBoxLayout;
    list->addWidget(Label1);
    list->addWidget(Memo2);

    auto* body = new QHBoxLayout;
    body->addLayout(list);
    body->addSpacing(16);
    body->addLayout(journal, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addSpacing(6);
    layout->addLayout(body);
    setFixedSize(1000, 560);
}

void StatisticsWindow::connectHandlers() {
    onEvent(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    onEvent(Panel2, &QPushButton::clicked, this, [this] { Panel2Click(); });
    onEvent(Panel3, &QPushButton::clicked, this, [this] { Panel3Click(); });
    onEvent(Panel4, &QPushButton::clicked, this, [this] { Panel4Click(); });
}

void StatisticsWindow::FormCreate() {
    Label4->setText(QStringLiteral("Статистика оценок в журнале"));
}

void StatisticsWindow::prepareForShowing() {
    Memo2->clear();
    for (QLabel* label : {Label1, Label2, Label3, Label7, Label8, Label11, Label12}) {
        label->clear();
    }
    Label1->setText(QStringLiteral("Статистика ответов на вопросы"));
}

void StatisticsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Panel1->setFocus();
}

void StatisticsWindow::showStatisticsCleared() {
    Memo2->clear();
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->clear();
    }
}

void StatisticsWindow::showList(const QStringList& lines) {
    Memo2->clear();
    QFont font = Memo2->font();
    font.setPointSize(kListPointSize);
    Memo2->setFont(font);
    if (!lines.isEmpty()) {
        Memo2->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

// Статистика: the question list first, then the journal figures; an error in the journal leaves
// the list on screen.
void StatisticsWindow::Panel1Click() {
    const auto questions = statistics_report::questions(state_.folder, state_.statisticsTable);
    if (questions.heading) {
        Label1->setText(*questions.heading);
    }
    showList(questions.lines);

    const auto journal =
        statistics_report::journal(state_.folder, services_.calendar.decimalSeparator());
    Label13->setText(journal.period);
    if (!journal.mean) {
        Label3->clear();
    }
    Label12->setNum(journal.twos);
    Label11->setNum(journal.threes);
    Label8->setNum(journal.fours);
    Label7->setNum(journal.fives);
    if (journal.mean) {
        Label3->setText(*journal.mean);
    }
    if (journal.quality) {
        Label2->setText(*journal.quality);
    }

    if (questions.noData) {
        Memo2->appendPlainText(question_statistics::kNoData);
    }
}

// Очистить
void StatisticsWindow::Panel2Click() {
    forms_.statisticsGuard->exec();
}

// Упорядочить: the last computation again, lowest percentage first.
void StatisticsWindow::Panel3Click() {
    question_statistics::orderByPercent(state_.statisticsTable);
    showList(question_statistics::listLines(state_.statisticsTable,
                                            question_statistics::kOrderSeparatorLength));
}

// Выход
void StatisticsWindow::Panel4Click() {
    accept();
}
