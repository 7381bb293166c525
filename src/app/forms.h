// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one table of the program's windows, in creation order, and the pointers to them, each set
// once ProgramWindows::forms() has built every window, so that tests can reach any of them.

#include <functional>

class QWidget;

// Each row: the window's class (one class may serve several windows, as the messages do), its
// name among the forms, and the ProgramWindows member that builds it (its owner is that name
// with a trailing underscore).
#define PROGRAM_WINDOWS(WINDOW)                                                    \
    WINDOW(MainWindow, mainWindow, mainWindow)                                     \
    WINDOW(JournalGuard, journalGuard, journalGuard)                               \
    WINDOW(EditGuard, editGuard, editGuard)                                        \
    WINDOW(PasswordChangeDialog, passwordChange, passwordChangeDialog)             \
    WINDOW(TestingWindow, testing, testingWindow)                                  \
    WINDOW(StudentNameDialog, studentName, studentNameDialog)                      \
    WINDOW(AboutWindow, about, aboutWindow)                                        \
    WINDOW(MessageDialog, wrongPassword, wrongPasswordMessage)                     \
    WINDOW(JournalWindow, journal, journalWindow)                                  \
    WINDOW(StatisticsWindow, statistics, statisticsWindow)                         \
    WINDOW(StatisticsGuard, statisticsGuard, statisticsGuard)                      \
    WINDOW(SettingsDialog, settings, settingsDialog)                               \
    WINDOW(MessageDialog, settingsError, settingsErrorMessage)                     \
    WINDOW(SettingsGuard, settingsGuard, settingsGuard)                            \
    WINDOW(EditorWindow, editor, editorWindow)                                     \
    WINDOW(GeneratorDialog, generatorParameters, generatorDialog)                  \
    WINDOW(GeneratorGuard, generatorGuard, generatorGuard)                         \
    WINDOW(TooFewTasksMessage, tooFewTasks, tooFewTasksMessage)                    \
    WINDOW(HelpWindow, help, helpWindow)                                           \
    WINDOW(MessageDialog, currentPasswordMessage, currentPasswordMessage)          \
    WINDOW(MessageDialog, mismatchMessage, passwordMismatchMessage)                \
    WINDOW(TestNameDialog, testName, testNameDialog)                               \
    WINDOW(TopicsWindow, topics, topicsWindow)                                     \
    WINDOW(TopicsGuard, topicsGuard, topicsGuard)                                  \
    WINDOW(ItemAnalysisWindow, itemAnalysis, itemAnalysisWindow)                   \
    WINDOW(ItemAnalysisGuard, itemAnalysisGuard, itemAnalysisGuard)                \
    WINDOW(ExportGuard, exportGuard, exportGuard)                                  \
    WINDOW(JournalViewGuard, journalViewGuard, journalViewGuard)                   \
    WINDOW(ClassWindow, classWindow, classWindow)                                  \
    WINDOW(ClassGuard, classGuard, classGuard)

#define PROGRAM_WINDOW_CLASS(Class, form, builder) class Class;
PROGRAM_WINDOWS(PROGRAM_WINDOW_CLASS)
#undef PROGRAM_WINDOW_CLASS

struct Forms {
#define PROGRAM_WINDOW_POINTER(Class, form, builder) Class* form = nullptr;
    PROGRAM_WINDOWS(PROGRAM_WINDOW_POINTER)
#undef PROGRAM_WINDOW_POINTER

    // Clears the testing window's time-out notice; does nothing until that window exists.
    std::function<void()> clearTimeoutNotice = [] {};
};

// Every window by its name among the forms, for the tests that look at all of them.
struct ProgramWindow {
    const char* name;
    QWidget* (*of)(const Forms&);
};

#define PROGRAM_WINDOW_ONE(Class, form, builder) +1
inline constexpr int kProgramWindowCount = 0 PROGRAM_WINDOWS(PROGRAM_WINDOW_ONE);
#undef PROGRAM_WINDOW_ONE

extern const ProgramWindow kProgramWindows[kProgramWindowCount];
