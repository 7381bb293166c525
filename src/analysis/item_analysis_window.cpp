// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/item_analysis_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/item_analysis.h"
#include "core/cp1251.h"
#include "results/percent.h"
#include "widgets/busy_cursor.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"

namespace {

// Rounding is left to percent::halfEven. The whole passed by refresh() is a question's asked
// count, which is at least 1 because the tally lists a question only when it counts an asking.
QString percentText(std::int64_t part, std::int64_t whole) {
    return QString::number(percent::halfEven(part, whole)) + QStringLiteral(" %");
}

// The caption carries an & before its shortcut letter, so the name for screen readers is passed
// separately without it.
PanelButton* addPanel(PanelRow* row, const QString& name, const QString& caption,
                      const QString& spoken) {
    PanelButton* panel = row->addButton(caption);
    panel->setObjectName(name);
    panel->setAccessibleName(spoken);
    return panel;
}

}  // namespace

ItemAnalysisWindow::ItemAnalysisWindow(const WorkFolder& folder, QChar decimalSeparator,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      folder_(folder),
      decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("itemAnalysisWindow"));
    setWindowTitle(QStringLiteral("Анализ вопросов"));
    looks::applyWindowLooks(this);

    auto* panels = new PanelRow(this);
    refreshButton = addPanel(panels, QStringLiteral("refreshButton"), QStringLiteral("&Обновить"),
                             QStringLiteral("Обновить"));
    refreshButton->setToolTip(QStringLiteral("Прочитать записи тестирований заново."));
    exitButton = addPanel(panels, QStringLiteral("exitButton"), QStringLiteral("Вы&ход"),
                          QStringLiteral("Выход"));

    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setWordWrap(true);
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setWordWrap(true);
    looks::setAlertColour(notice);
    notice->hide();

    tableCaption = new QLabel(QStringLiteral("&Вопросы и ответы:"), this);
    tableCaption->setObjectName(QStringLiteral("tableCaption"));
    questionTable = new QTreeWidget(this);
    questionTable->setObjectName(QStringLiteral("questionTable"));
    questionTable->setAccessibleName(QStringLiteral("Анализ вопросов"));
    questionTable->setAccessibleDescription(
        QStringLiteral("Вопросы, под каждым его ответы. Вопросы с индексом различения ниже 0,2 "
                       "отмечены словом «да» в столбце «Проверить»."));
    questionTable->setHeaderLabels({QStringLiteral("Вопрос / ответ"), QStringLiteral("Задан"),
                                    QStringLiteral("Верно"), QStringLiteral("Выбрали"),
                                    QStringLiteral("Индекс различения"),
                                    QStringLiteral("Проверить")});
    questionTable->setRootIsDecorated(true);
    questionTable->setUniformRowHeights(true);
    questionTable->setAlternatingRowColors(false);
    questionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette tablePalette = questionTable->palette();
    tablePalette.setColor(QPalette::Base, Qt::white);
    questionTable->setPalette(tablePalette);
    questionTable->header()->setStretchLastSection(false);
    questionTable->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    for (int column = AskedColumn; column <= ReviewColumn; ++column) {
        questionTable->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    tableCaption->setBuddy(questionTable);
    // The column header is a control of its own: it is announced and reached with Tab, so that
    // a screen reader can read what each column holds.
    QHeaderView* columnHeader = questionTable->header();
    columnHeader->setObjectName(QStringLiteral("columnHeader"));
    columnHeader->setAccessibleName(QStringLiteral("Столбцы таблицы вопросов"));
    columnHeader->setFocusPolicy(Qt::TabFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels, 0, Qt::AlignLeft);
    layout->addWidget(summary);
    layout->addWidget(notice);
    layout->addWidget(tableCaption);
    layout->addWidget(questionTable, 1);
    setTabOrder(questionTable, columnHeader);
    setTabOrder(columnHeader, refreshButton);
    setTabOrder(refreshButton, exitButton);
    // Room for the figures' columns and a readable share of each question, in the table's font.
    const QFontMetrics metrics(questionTable->font());
    questionTable->setMinimumSize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 10);
    resize(metrics.averageCharWidth() * 120, metrics.lineSpacing() * 30);

    onEvent(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    onEvent(exitButton, &QPushButton::clicked, this, [this] { reject(); });
}

// Puts the keyboard in the table at each showing, wherever the focus was when the window was last
// closed.
void ItemAnalysisWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    questionTable->setFocus();
}

// Everything old is cleared before the reading starts. If analyse() throws, the window is left
// empty and does not show figures that no longer match the file.
void ItemAnalysisWindow::refresh() {
    const BusyCursor busy;
    questionTable->clear();
    summary->clear();
    notice->clear();
    notice->hide();
    const item_analysis::Analysis analysis = item_analysis::analyse(folder_);

    // Only whole records count as sessions. A file with nothing but damaged records gets this text
    // and the notice below together.
    if (analysis.sessions == 0) {
        summary->setText(QStringLiteral("Записей о тестированиях пока нет."));
    } else {
        // For 10 sessions the group size is (270 + 50) / 100 = 3 in whole numbers. For a single
        // session it is raised to 1, and that session is in both groups. The limit 0.2 is written
        // out here and in the table's description, while the marking uses kReviewBelowDenominator,
        // so the three have to change together.
        summary->setText(QStringLiteral("Проанализировано тестирований: %1; в сильной и в слабой "
                                        "группах: по %2. Индекс различения ниже %3 — повод "
                                        "проверить вопрос.")
                             .arg(QString::number(analysis.sessions),
                                  QString::number(analysis.groupSize),
                                  QStringLiteral("0") + decimalSeparator_ + QLatin1Char('2')));
    }
    if (analysis.damaged > 0) {
        notice->setText(QStringLiteral("В файле sessions.dat повреждено записей: %1. Они не "
                                       "учтены; сам файл не изменён.")
                            .arg(analysis.damaged));
        notice->show();
    }

    for (const item_analysis::QuestionFigures& figures : analysis.questions) {
        // The tree owns the row from its construction, and the clear() at the next refresh deletes
        // it with its answers.
        auto* row = new QTreeWidgetItem(questionTable);
        const QString question = cp1251::decode(figures.question);
        row->setText(TextColumn, question);
        row->setToolTip(TextColumn, question);
        row->setText(AskedColumn, QString::number(figures.asked));
        row->setText(RightColumn, percentText(figures.right, figures.asked));
        // Without a value one of the groups never met the question, and a dash is shown.
        // Otherwise, with 3 of 4 right in the top group and 1 of 2 in the bottom one, the index is
        // 0.75 - 0.50 = 0.25, written with the teacher's separator.
        const auto index = figures.discrimination();
        const QString indexText =
            index ? QString::number(*index, 'f', 2).replace(QLatin1Char('.'), decimalSeparator_)
                  : QStringLiteral("—");
        row->setText(IndexColumn, indexText);
        // Decided on the exact fractions, not on the rounded text. With 10 of 51 right in the top
        // group and 0 of 51 in the bottom one the index is about 0.196: it shows as 0.20 and is
        // still marked. An unknown index is not marked.
        const bool review = figures.forReview();
        row->setText(ReviewColumn, review ? QStringLiteral("да") : QString());
        for (int column = AskedColumn; column <= ReviewColumn; ++column) {
            row->setTextAlignment(column, Qt::AlignCenter);
        }
        // The colour repeats what the word in the review column says, so the mark does not depend
        // on seeing it.
        if (review) {
            for (int column = TextColumn; column <= ReviewColumn; ++column) {
                row->setForeground(column, looks::alertRed());
            }
        }
        // The first cell speaks for the whole row, with words in place of the dash. arg() with
        // several arguments replaces all the places in one pass, so a %2 inside a question's text
        // stays as it is.
        row->setData(TextColumn, Qt::AccessibleTextRole,
                     QStringLiteral("Вопрос: %1. Задан: %2, верно: %3, индекс различения: %4%5")
                         .arg(question, QString::number(figures.asked), row->text(RightColumn),
                              index ? indexText : QStringLiteral("не определён"),
                              review ? QStringLiteral(", проверить") : QString()));

        for (const item_analysis::AnswerFigures& answer : figures.answers) {
            auto* answerRow = new QTreeWidgetItem(row);
            const QString text = cp1251::decode(answer.text);
            answerRow->setText(TextColumn,
                               answer.right ? text + QStringLiteral(" (верный)") : text);
            answerRow->setToolTip(TextColumn, text);
            // The share is of all students asked the question, including those whose version
            // lacked this answer. Answers are counted independently of each other, so the shares
            // need not add up to 100.
            answerRow->setText(ChosenColumn, percentText(answer.chosenBy, figures.asked));
            answerRow->setTextAlignment(ChosenColumn, Qt::AlignCenter);
            answerRow->setData(
                TextColumn, Qt::AccessibleTextRole,
                QStringLiteral("%1: %2, выбрали %3")
                    .arg(answer.right ? QStringLiteral("Верный ответ") : QStringLiteral("Ответ"),
                         text, answerRow->text(ChosenColumn)));
        }
    }
    // Done after the loop because expandAll() affects only the rows that exist when it is called.
    questionTable->expandAll();
    // A current row gives the arrow keys a place to start. An empty table has no first row to
    // choose.
    if (questionTable->topLevelItemCount() > 0) {
        questionTable->setCurrentItem(questionTable->topLevelItem(0));
    }
}
