// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics window: the share of right answers per question from statistika2.dat and the
// grade figures of the journal, with ordering and clearing of the question statistics.

#include <QDialog>
#include <functional>

class Calendar;
class QLabel;
class QPlainTextEdit;
class PanelButton;
class WorkFolder;
struct ResultsState;

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // What the window asks of the rest of the program.
    struct Requests {
        // Очистить: the password guard in front of emptying the question statistics.
        std::function<void()> askPasswordToClear = [] {};
        // Анализ вопросов: the view of how each asked question worked.
        std::function<void()> showItemAnalysis = [] {};
        // Экспорт в CSV…: the figures into a spreadsheet file.
        std::function<void()> exportCsv = [] {};
        // Экспорт в PDF…: the figures as a printed table.
        std::function<void()> exportPdf = [] {};
    };

    StatisticsWindow(const WorkFolder& folder, ResultsState& results, Calendar& calendar);
    void setRequests(Requests requests);

    // Creation handler: the heading of the journal figures.
    void showJournalHeading();
    // What the main window's Статистика does before showing the window; the journal period keeps
    // its text.
    void prepareForShowing();
    // After the statistics file was emptied: the list, its heading and the quality and mean grade
    // go blank.
    void showStatisticsCleared();

protected:
    // Opens on Статистика, never on Очистить: a stray Space must not start clearing.
    void showEvent(QShowEvent* event) override;

private:
    void computeStatistics();
    void askPasswordToClear();
    void orderQuestions();
    void closeWindow();

    void buildLayout();
    void connectHandlers();
    // Clears the question list at 10 points and fills it with lines.
    void showList(const QStringList& lines);

    PanelButton* computeButton = nullptr;
    PanelButton* clearButton = nullptr;
    PanelButton* orderButton = nullptr;
    PanelButton* itemAnalysisButton = nullptr;
    PanelButton* exportCsvButton = nullptr;
    PanelButton* exportPdfButton = nullptr;
    PanelButton* exitButton = nullptr;
    QLabel* questionsHeading = nullptr;
    QPlainTextEdit* questionList = nullptr;
    QLabel* journalHeading = nullptr;
    QLabel* journalPeriod = nullptr;  // the journal's date range
    QLabel* knowledgeQuality = nullptr;
    QLabel* meanGrade = nullptr;
    // Each count of a grade in the journal, after its caption ("Пятерок - ", ...).
    QLabel* fivesCaption = nullptr;
    QLabel* fivesCount = nullptr;
    QLabel* foursCaption = nullptr;
    QLabel* foursCount = nullptr;
    QLabel* threesCaption = nullptr;
    QLabel* threesCount = nullptr;
    QLabel* twosCaption = nullptr;
    QLabel* twosCount = nullptr;

    const WorkFolder& folder_;
    ResultsState& results_;
    Calendar& calendar_;
    Requests requests_;
};
