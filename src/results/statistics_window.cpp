// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/statistics_window.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "core/work_folder.h"
#include "results/question_statistics.h"
#include "results/results_state.h"
#include "results/statistics_report.h"
#include "system/calendar.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

// Used both for measuring in buildLayout() and for refilling in showList(), so the room reserved
// matches the text shown.
constexpr int kListPointSize = 10;

// The name is read as Latin-1, so it must stay within that set; the caption may be Cyrillic and
// carries an & before its shortcut letter.
PanelButton* addPanel(PanelRow* row, const char* name, const QString& caption) {
    PanelButton* panel = row->addButton(caption);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAccessibleName(dialog_buttons::spokenCaption(caption));
    return panel;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// The window has no parent, so its creator must see to its deletion. The folder, results and
// calendar are kept as references and must outlive it.
StatisticsWindow::StatisticsWindow(const WorkFolder& folder, ResultsState& results,
                                   Calendar& calendar)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMaximizeButtonHint),
      folder_(folder),
      results_(results),
      calendar_(calendar) {
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("Статистика"));
    // The layout comes first: connectHandlers() needs the buttons it creates.
    buildLayout();
    connectHandlers();
}

void StatisticsWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void StatisticsWindow::buildLayout() {
    looks::applyWindowLooks(this);

    auto* panels = new PanelRow(this);
    computeButton = addPanel(panels, "computeButton", QStringLiteral("&Статистика"));
    computeButton->setToolTip(QStringLiteral("Вопросы, на которые ответили не все учащиеся."));
    clearButton = addPanel(panels, "clearButton", QStringLiteral("&Очистить"));
    clearButton->setToolTip(
        QStringLiteral("Удаляются безвозвратно,  вопросы, на которые ответили не все учащиеся."));
    orderButton = addPanel(panels, "orderButton", QStringLiteral("&Упорядочить"));
    itemAnalysisButton = addPanel(panels, "itemAnalysisButton", QStringLiteral("&Анализ вопросов"));
    exportCsvButton = addPanel(panels, "exportCsvButton", QStringLiteral("Экспорт в CS&V…"));
    exportPdfButton = addPanel(panels, "exportPdfButton", QStringLiteral("Экспорт в &PDF…"));
    exitButton = addPanel(panels, "exitButton", QStringLiteral("Вы&ход"));
    dialog_buttons::evenWidths({computeButton, clearButton, orderButton, itemAnalysisButton,
                                exportCsvButton, exportPdfButton, exitButton});

    questionsHeading = makeLabel(QStringLiteral("questionsHeading"), QString(), this);
    questionsHeading->setFont(looks::tahoma(12));
    questionList = new QPlainTextEdit(this);
    questionList->setObjectName(QStringLiteral("questionList"));
    questionList->setReadOnly(true);
    questionList->setLineWrapMode(QPlainTextEdit::NoWrap);
    questionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    questionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    questionList->setAccessibleName(QStringLiteral("Статистика ответов на вопросы"));
    QPalette memoPalette = questionList->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    questionList->setPalette(memoPalette);
    QFont listFont = questionList->font();
    listFont.setPointSize(kListPointSize);
    questionList->setFont(listFont);
    const QFontMetrics listMetrics(listFont);
    questionList->setMinimumSize(listMetrics.averageCharWidth() * 40,
                                 listMetrics.lineSpacing() * 10);
    questionsHeading->setBuddy(questionList);

    journalHeading = makeLabel(QStringLiteral("journalHeading"), QString(), this);
    journalHeading->setFont(looks::tahoma(12));
    journalPeriod = makeLabel(QStringLiteral("journalPeriod"), QString(), this);
    knowledgeQuality = makeLabel(QStringLiteral("knowledgeQuality"), QString(), this);
    meanGrade = makeLabel(QStringLiteral("meanGrade"), QString(), this);
    fivesCaption = makeLabel(QStringLiteral("fivesCaption"), QStringLiteral("Пятерок - "), this);
    fivesCount = makeLabel(QStringLiteral("fivesCount"), QString(), this);
    foursCaption = makeLabel(QStringLiteral("foursCaption"), QStringLiteral("Четверок - "), this);
    foursCount = makeLabel(QStringLiteral("foursCount"), QString(), this);
    threesCaption = makeLabel(QStringLiteral("threesCaption"), QStringLiteral("Троек - "), this);
    threesCount = makeLabel(QStringLiteral("threesCount"), QString(), this);
    twosCaption = makeLabel(QStringLiteral("twosCaption"), QStringLiteral("Двоек - "), this);
    twosCount = makeLabel(QStringLiteral("twosCount"), QString(), this);

    auto* journalTitle = new QHBoxLayout;
    journalTitle->addWidget(journalHeading);
    journalTitle->addWidget(journalPeriod);
    journalTitle->addStretch();
    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(6);
    counts->addWidget(fivesCaption, 0, 0);
    counts->addWidget(fivesCount, 0, 1);
    counts->addWidget(foursCaption, 1, 0);
    counts->addWidget(foursCount, 1, 1);
    counts->addWidget(threesCaption, 0, 3);
    counts->addWidget(threesCount, 0, 4);
    counts->addWidget(twosCaption, 1, 3);
    counts->addWidget(twosCount, 1, 4);
    // Room for a count of four digits, and a gap between the two columns of counts.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    counts->setColumnMinimumWidth(1, digits);
    counts->setColumnMinimumWidth(2, digits / 2);
    counts->setColumnMinimumWidth(4, digits);
    counts->setColumnStretch(5, 1);

    auto* journal = new QVBoxLayout;
    journal->addLayout(journalTitle);
    journal->addSpacing(8);
    journal->addWidget(knowledgeQuality);
    journal->addWidget(meanGrade);
    journal->addSpacing(12);
    journal->addLayout(counts);
    journal->addStretch();

    auto* list = new QVBoxLayout;
    list->addWidget(questionsHeading);
    list->addWidget(questionList, 1);

    // The list takes what the window grows by; the figures keep the width of their texts.
    auto* body = new QHBoxLayout;
    body->addLayout(list, 1);
    body->addSpacing(fontMetrics().height());
    body->addLayout(journal);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels, 0, Qt::AlignLeft);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(body, 1);
    // It opens with a list of some ninety letters by thirty lines, less where the screen is
    // smaller.
    const QSize listRoom(listMetrics.averageCharWidth() * 90, listMetrics.lineSpacing() * 30);
    looks::resizeWithinScreen(
        this, minimumSizeHint() + (listRoom - questionList->minimumSize()).expandedTo(QSize(0, 0)));
}

void StatisticsWindow::connectHandlers() {
    onEvent(computeButton, &QPushButton::clicked, this, [this] { computeStatistics(); });
    onEvent(clearButton, &QPushButton::clicked, this, [this] { askPasswordToClear(); });
    onEvent(orderButton, &QPushButton::clicked, this, [this] { orderQuestions(); });
    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    // requests_ is read at the click, not when connecting, so setRequests() may come after the
    // constructor and may replace earlier requests.
    onEvent(itemAnalysisButton, &QPushButton::clicked, this,
            [this] { requests_.showItemAnalysis(); });
    onEvent(exportCsvButton, &QPushButton::clicked, this, [this] { requests_.exportCsv(); });
    onEvent(exportPdfButton, &QPushButton::clicked, this, [this] { requests_.exportPdf(); });
}

// The label is created empty, so the journal title is missing until this has been called.
void StatisticsWindow::showJournalHeading() {
    journalHeading->setText(QStringLiteral("Статистика оценок в журнале"));
}

// Only the texts are reset. The table in results_ stays, so ordering straight after opening lists
// the last computation.
void StatisticsWindow::prepareForShowing() {
    questionList->clear();
    for (QLabel* label : {questionsHeading, knowledgeQuality, meanGrade, fivesCount, foursCount,
                          threesCount, twosCount}) {
        label->clear();
    }
    questionsHeading->setText(QStringLiteral("Статистика ответов на вопросы"));
}

void StatisticsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at every showing, so the focus does not remain on the button used last time.
    computeButton->setFocus();
}

void StatisticsWindow::showStatisticsCleared() {
    questionList->clear();
    // The journal's period and its four counts keep their text.
    for (QLabel* label : {questionsHeading, knowledgeQuality, meanGrade}) {
        label->clear();
    }
}

void StatisticsWindow::showList(const QStringList& lines) {
    questionList->clear();
    QFont font = questionList->font();
    font.setPointSize(kListPointSize);
    questionList->setFont(font);
    if (!lines.isEmpty()) {
        // Joined and set in one call: two lines become one text with a single break between them
        // and no blank line at the end. An empty list leaves the view blank.
        questionList->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

// Статистика: the question list first, then the journal figures; an error in the journal leaves
// the list on screen.
void StatisticsWindow::computeStatistics() {
    // Lives until the function is left, also by an exception, and so spans the reading of both
    // files.
    const BusyCursor busy;
    // Besides returning the texts, this refills the shared table that orderQuestions() works on.
    // If it throws, nothing on screen has changed yet.
    const auto questions = statistics_report::questions(folder_, results_.statisticsTable);
    // With no records there is no heading, and the label keeps the text it had.
    if (questions.heading) {
        questionsHeading->setText(*questions.heading);
    }
    showList(questions.lines);

    const auto journal = statistics_report::journal(folder_, calendar_.decimalSeparator());
    journalPeriod->setText(journal.period);
    if (!journal.mean) {
        meanGrade->clear();
    }
    // An empty journal shows 0 for each count, not a blank.
    twosCount->setNum(journal.twos);
    threesCount->setNum(journal.threes);
    foursCount->setNum(journal.fours);
    fivesCount->setNum(journal.fives);
    if (journal.mean) {
        meanGrade->setText(*journal.mean);
    }
    if (journal.quality) {
        knowledgeQuality->setText(*journal.quality);
    }

    // Added last, below whatever showList() put there; showList() clears the view, so adding it
    // earlier would lose it. If reading the journal throws, the notice is not added.
    if (questions.noData) {
        questionList->appendPlainText(question_statistics::kNoData);
    }
}

// Очистить
void StatisticsWindow::askPasswordToClear() {
    // Nothing is blanked here: the password may be wrong or the clearing declined. The window goes
    // blank through showStatisticsCleared().
    requests_.askPasswordToClear();
}

// Упорядочить: the last computation again, lowest percentage first.
void StatisticsWindow::orderQuestions() {
    // Sorts the shared table in place, so the new order lasts until the next computation replaces
    // the table.
    question_statistics::orderByPercent(results_.statisticsTable);
    showList(question_statistics::listLines(results_.statisticsTable,
                                            question_statistics::kOrderSeparatorLength));
}

// Выход
void StatisticsWindow::closeWindow() {
    // Hides the dialog without destroying it, so its texts are still there until
    // prepareForShowing() resets them.
    accept();
}
