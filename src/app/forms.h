// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pointers to every window, each set when its window is built, so that tests can reach any of
// them through ProgramWindows::forms(), which builds them all first. A window that does not
// exist yet leaves its pointer null.

#include <functional>

class MainWindow;
class JournalGuard;
class EditGuard;
class PasswordChangeDialog;
class TestingWindow;
class StudentNameDialog;
class AboutWindow;
class WrongPasswordMessage;
class JournalWindow;
class StatisticsWindow;
class StatisticsGuard;
class SettingsDialog;
class SettingsErrorMessage;
class SettingsGuard;
class EditorWindow;
class GeneratorDialog;
class GeneratorGuard;
class TooFewTasksMessage;
class HelpWindow;
class CurrentPasswordMessage;
class PasswordMismatchMessage;
class TestNameDialog;
class TopicsWindow;
class TopicsGuard;
class ItemAnalysisWindow;

struct Forms {
    MainWindow* mainWindow = nullptr;
    JournalGuard* journalGuard = nullptr;
    EditGuard* editGuard = nullptr;
    PasswordChangeDialog* passwordChange = nullptr;
    TestingWindow* testing = nullptr;
    StudentNameDialog* studentName = nullptr;
    AboutWindow* about = nullptr;
    WrongPasswordMessage* wrongPassword = nullptr;
    JournalWindow* journal = nullptr;
    StatisticsWindow* statistics = nullptr;
    StatisticsGuard* statisticsGuard = nullptr;
    SettingsDialog* settings = nullptr;
    SettingsErrorMessage* settingsError = nullptr;
    SettingsGuard* settingsGuard = nullptr;
    EditorWindow* editor = nullptr;
    GeneratorDialog* generatorParameters = nullptr;
    GeneratorGuard* generatorGuard = nullptr;
    TooFewTasksMessage* tooFewTasks = nullptr;
    HelpWindow* help = nullptr;
    CurrentPasswordMessage* currentPasswordMessage = nullptr;
    PasswordMismatchMessage* mismatchMessage = nullptr;
    TestNameDialog* testName = nullptr;
    TopicsWindow* topics = nullptr;
    TopicsGuard* topicsGuard = nullptr;
    ItemAnalysisWindow* itemAnalysis = nullptr;

    // Clears the testing window's time-out notice; does nothing until that window exists.
    std::function<void()> clearTimeoutNotice = [] {};
};
