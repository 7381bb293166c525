#pragma once
// The main window: the row of panel buttons, the active test's name and the test text field in
// which the teacher creates and corrects a test.

#include <QWidget>
#include <array>
#include <functional>

#include "state/main_window_controls.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class PanelButton;
class WorkFolder;
struct EditGuardState;
struct TopicsState;

class MainWindow : public QWidget, public MainWindowControls {
    Q_OBJECT
public:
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
    };

    MainWindow(const WorkFolder& folder, TopicsState& topics, EditGuardState& editGuard);

    void setRequests(Requests requests);

    // Creation handler: reads danye.dat, par.dat and fat.dat and sets the buttons.
    void readStartFiles();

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
    PanelButton* helpButton = nullptr;
    PanelButton* exitButton = nullptr;
    QLabel* topicCaption = nullptr;  // "Тема:"
    QLabel* topicLabel = nullptr;    // the active test name
    QFrame* separatorLine = nullptr;
    QPlainTextEdit* testText = nullptr;

    PanelButton* button(Button which) const;

    // MainWindowControls
    void setButtonEnabled(Button which, bool enabled) override;
    void setTopicLabel(const QString& text) override;
    void setTitle(const QString& text) override;
    void setMainWindowEnabled(bool enabled) override;
    void clearAndDisableText() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
    void showHelpWindow();
    void exitProgram();

    void buildLayout();
    void connectHandlers();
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

    const WorkFolder& folder_;
    TopicsState& topics_;
    EditGuardState& editGuard_;
    Requests requests_;
    std::array<PanelButton*, 13> buttons_{};
};
