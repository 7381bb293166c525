#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "app/forms.h"

struct ProgramState;
struct Services;

class ProgramWindows {
public:
    ProgramWindows(ProgramState& state, Services& services);
    ~ProgramWindows();

    MainWindow& main() const { return *mainWindow_; }
    Forms& forms() { return forms_; }

private:
    Forms forms_;
    // Destroyed in reverse order of creation; no window is parented to the main window.
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<JournalGuard> journalGuard_;
    std::unique_ptr<EditGuard> editGuard_;
    std::unique_ptr<PasswordChangeDialog> passwordChangeDialog_;
    std::unique_ptr<TestingWindow> testingWindow_;
    std::unique_ptr<StudentNameDialog> studentNameDialog_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    std::unique_ptr<WrongPasswordMessage> wrongPasswordMessage_;
    std::unique_ptr<JournalWindow> journalWindow_;
    std::unique_ptr<StatisticsWindow> statisticsWindow_;
    std::unique_ptr<StatisticsGuard> statisticsGuard_;
    std::unique_ptr<SettingsDialog> settingsDialog_;
    std::unique_ptr<SettingsErrorMessage> settingsErrorMessage_;
    std::unique_ptr<SettingsGuard> settingsGuard_;
    std::unique_ptr<EditorWindow> editorWindow_;
    std::unique_ptr<GeneratorDialog> generatorDialog_;
    std::unique_ptr<GeneratorGuard> generatorGuard_;
    std::unique_ptr<TooFewTasksMessage> tooFewTasksMessage_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<CurrentPasswordMessage> currentPasswordMessage_;
    std::unique_ptr<PasswordMismatchMessage> passwordMismatchMessage_;
    std::unique_ptr<TestNameDialog> testNameDialog_;
    std::unique_ptr<TopicsWindow> topicsWindow_;
    std::unique_ptr<TopicsGuard> topicsGuard_;
};
