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

class OwnSessions;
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
#define PROGRAM_WINDOW_BUILDER(Class, form, builder) Class& builder();
    PROGRAM_WINDOWS(PROGRAM_WINDOW_BUILDER)
#undef PROGRAM_WINDOW_BUILDER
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
#define PROGRAM_WINDOW_OWNER(Class, form, builder) std::unique_ptr<Class> builder##_;
    PROGRAM_WINDOWS(PROGRAM_WINDOW_OWNER)
#undef PROGRAM_WINDOW_OWNER
    // The teacher's own sessions, with those waiting for the working folder.
    std::unique_ptr<OwnSessions> ownSessions_;
    // F1 in every window of the program; gone before the windows are.
    std::unique_ptr<QObject> helpKey_;
};
