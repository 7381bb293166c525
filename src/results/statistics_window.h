#pragma once
// The statistics window: the share of right answers per question from statistika2.dat and the
// grade figures of the journal, with ordering and clearing of the question statistics.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class PanelButton;
struct Forms;
struct ProgramState;
struct Services;

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    StatisticsWindow(ProgramState& state, Services& services, Forms& forms);

    // Creation handler.
    void FormCreate();
    // What the main window's Статистика does before showing the window; Label13 keeps its text.
    void prepareForShowing();
    // After the statistics file was emptied: the list and Label1..Label3 go blank.
    void showStatisticsCleared();

    PanelButton* Panel1 = nullptr;  // Статистика
    PanelButton* Panel2 = nullptr;  // Очистить
    PanelButton* Panel3 = nullptr;  // Упорядочить
    PanelButton* Panel4 = nullptr;  // Выход
    QLabel* Label1 = nullptr;       // heading of the question list
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label4 = nullptr;   // "Статистика оценок в журнале"
    QLabel* Label13 = nullptr;  // the journal's date range
    QLabel* Label2 = nullptr;   // quality of knowledge
    QLabel* Label3 = nullptr;   // mean grade
    QLabel* Label5 = nullptr;   // "Пятерок - "
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;  // "Четверок - "
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;  // "Троек - "
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;  // "Двоек - "
    QLabel* Label12 = nullptr;

protected:
    // Opens on Статистика, never on Очистить: a stray Space must not start clearing.
    void showEvent(QShowEvent* event) override;

private:
    void Panel1Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();

    void buildLayout();
    void connectHandlers();
    // Clears Memo2 at 10 points and fills it with lines.
    void showList(const QStringList& lines);

    ProgramState& state_;
    Services& services_;
    Forms& forms_;
};
