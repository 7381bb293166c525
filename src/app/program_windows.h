// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns the program's windows until exit. Only the main window is built at start; every other
// window is built, hidden, when something first asks for it. What a window's creation handler
// tells the teacher or changes in the run's state still happens at start, in the windows'
// fixed order; what it does to the window's own widgets happens when the window is built.

#include <memory>

#include <QObject>

#include "app/forms.h"
#include "settings/settings_dialog.h"

struct ProgramState;
struct Services;

class ProgramWindows {
public:
    ProgramWindows(ProgramState& state, Services& services);
    ~ProgramWindows();

    MainWindow& main() const { return *mainWindow_; }
    // Builds, in creation order, every window not built yet, so that each pointer is set.
    Forms& forms();

private:
    // Each returns its window, building it at the first call: the window is made, its requests
    // are wired and its creation handler works on its widgets.
    JournalGuard& journalGuard();
    EditGuard& editGuard();
    PasswordChangeDialog& passwordChangeDialog();
    TestingWindow& testingWindow();
    StudentNameDialog& studentNameDialog();
    AboutWindow& aboutWindow();
    WrongPasswordMessage& wrongPasswordMessage();
    JournalWindow& journalWindow();
    StatisticsWindow& statisticsWindow();
    ItemAnalysisWindow& itemAnalysisWindow();
    StatisticsGuard& statisticsGuard();
    SettingsDialog& settingsDialog();
    SettingsErrorMessage& settingsErrorMessage();
    SettingsGuard& settingsGuard();
    EditorWindow& editorWindow();
    GeneratorDialog& generatorDialog();
    GeneratorGuard& generatorGuard();
    TooFewTasksMessage& tooFewTasksMessage();
    HelpWindow& helpWindow();
    CurrentPasswordMessage& currentPasswordMessage();
    PasswordMismatchMessage& passwordMismatchMessage();
    TestNameDialog& testNameDialog();
    TopicsWindow& topicsWindow();
    TopicsGuard& topicsGuard();
    // Shows the help window from Справка or F1 in any window. Above a modal window the help is
    // modal too, so that it can be read and closed while that window waits.
    void showHelp();

    ProgramState& state_;
    Services& services_;
    // What the start-up checks found, for the windows built later.
    bool schoolPictureFound_ = false;
    SettingsDialog::StartLoad settingsStartLoad_;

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
    std::unique_ptr<ItemAnalysisWindow> itemAnalysisWindow_;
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
    // F1 in every window of the program; gone before the windows are.
    std::unique_ptr<QObject> helpKey_;
};
