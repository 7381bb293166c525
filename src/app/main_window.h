// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the row of panel buttons, the active test's name and the test text field in
// which the teacher creates and corrects a test.

#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class PanelButton;
class WorkFolder;
struct EditGuardState;
struct TopicsState;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The panel buttons, left to right.
    enum class Button {
        Create,
        Correct,
        Save,
        Password,
        Topics,
        Journal,
        Testing,
        About,
        Statistics,
        Settings,
        Generator,
        Class,
        Help,
        Exit,
    };

    // What the panel buttons ask of the other windows.
    struct Requests {
        // Shows the edit guard; true when it accepted the typed password, which it leaves in
        // the edit guard state for the window's own check.
        std::function<bool()> askEditPassword = [] { return false; };
        // Names the test just saved, or writes a correction back over its stored copy.
        std::function<void()> nameSavedTest = [] {};
        std::function<void()> changePassword = [] {};
        // Fills the journal from its file (which may throw) and shows it.
        std::function<void()> showJournal = [] {};
        // Rereads the topic list (which may throw) before the topics guard is shown.
        std::function<void()> refreshTopicList = [] {};
        std::function<void()> askTopicsPassword = [] {};
        // Shows the testing window, not modal, under the given title.
        std::function<void(const QString& title)> showTestingWindow = [](const QString&) {};
        std::function<void()> showAboutWindow = [] {};
        // Prepares a fresh task table and shows the generator's guard.
        std::function<void()> showGenerator = [] {};
        std::function<void()> showStatistics = [] {};
        std::function<void()> showSettings = [] {};
        std::function<void()> showHelpWindow = [] {};
        // Импорт…: a test from another tool's file into the window's test text field (edit
        // mode only).
        std::function<void(QPlainTextEdit* testText)> importTest = [](QPlainTextEdit*) {};
        // Экспорт…: the active test into another tool's file.
        std::function<void()> exportTest = [] {};
        // Класс: the guard in front of the class window.
        std::function<void()> showClass = [] {};
    };

    MainWindow(const WorkFolder& folder, TopicsState& topics, EditGuardState& editGuard);

    void setRequests(Requests requests);

    // Creation handler: reads danye.dat, par.dat and fat.dat and sets the buttons.
    void readStartFiles();

    // The object name of a panel button ("createButton", ...).
    static const char* buttonName(Button which);

    void setButtonEnabled(Button which, bool enabled);
    void setTopicLabel(const QString& text);
    void setTitle(const QString& text);
    void setMainWindowEnabled(bool enabled);
    // The edit guard's cancel empties and disables the test text field.
    void clearAndDisableText();

    // How the window follows the active test when the topics windows change it.
    // A chosen (or newly merged) test: its name as topic label and title, and every button
    // that works on a test enabled again.
    void showChosenTest(const QString& name);
    // A new test was named: its name as topic label and title.
    void showTestName(const QString& name);
    // The active test was deleted: the topic label is emptied (the title stays) and only
    // Создать, Темы, Справка and Выход keep working.
    void showActiveTestDeleted();
    // Saved questions were left without a name: no test is active, so the topic label and the
    // title are empty and Корректировать is disabled (it would write them over another test).
    void showUnnamedTest();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab leave the test text field, in which Tab types a tab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelButton* button(Button which) const;

    void createTest();
    void correctTest();
    void saveTest();
    void changePassword();
    void showJournal();
    void showTopics();
    void showTestingWindow();
    void showAboutWindow();
    void showGenerator();
    void showStatistics();
    void showSettings();
    void showClass();
    void showHelpWindow();
    void exitProgram();

    void buildLayout();
    void connectHandlers();
    // Импорт… and Экспорт… follow the edit mode and Корректировать.
    void updateExchangeButtons();
    // Only Сохранить can be pressed while the test text is edited.
    void enterEditMode();
    void leaveEditMode(bool usableTest);
    bool inEditMode() const;
    bool hasActiveTest() const;
    // Asks about unsaved typing before the window closes; false keeps the window open.
    bool mayDiscardTyping();
    // The edit guard's outcome for the password read before it was shown.
    bool editGuardAccepts();
    void showActiveTestName();
    void showTestNameDialog();

    PanelButton* createButton = nullptr;
    PanelButton* correctButton = nullptr;
    PanelButton* saveButton = nullptr;
    PanelButton* passwordButton = nullptr;
    PanelButton* journalButton = nullptr;
    PanelButton* topicsButton = nullptr;
    PanelButton* testingButton = nullptr;
    PanelButton* aboutButton = nullptr;
    PanelButton* generatorButton = nullptr;
    PanelButton* statisticsButton = nullptr;
    PanelButton* settingsButton = nullptr;
    PanelButton* classButton = nullptr;
    PanelButton* helpButton = nullptr;
    PanelButton* exitButton = nullptr;
    QLabel* topicCaption = nullptr;  // "Тема:"
    QLabel* topicLabel = nullptr;    // the active test name
    // Импорт… works in edit mode only; Экспорт… outside it, while Корректировать can be pressed.
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    QFrame* separatorLine = nullptr;
    QPlainTextEdit* testText = nullptr;

    const WorkFolder& folder_;
    TopicsState& topics_;
    EditGuardState& editGuard_;
    Requests requests_;
    std::array<PanelButton*, 14> buttons_{};
    // Whether each panel can be pressed and whether the test text is being edited, kept here:
    // a widget's isEnabled() is false for every control while the whole window is disabled, as
    // it is while Темы is open, and so says nothing about the program's state.
    std::array<bool, 14> pressable_{};
    bool editing_ = false;
    // The first session of the run without a password has said that students can reach every
    // teacher function.
    bool openFunctionsNoticeGiven_ = false;
};
