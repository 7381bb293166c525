#pragma once
// The main window: the row of panel buttons, the active test's name and the test text field in
// which the teacher creates and corrects a test.

#include <QWidget>
#include <array>

#include "state/main_window_controls.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class PanelButton;
struct Forms;
struct ProgramState;
struct Services;

class MainWindow : public QWidget, public MainWindowControls {
    Q_OBJECT
public:
    MainWindow(ProgramState& state, Services& services, Forms& forms);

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

    ProgramState& state_;
    Services& services_;
    Forms& forms_;
    std::array<PanelButton*, 13> buttons_{};
};
