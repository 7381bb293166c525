// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows over a test's working folder, with fake services, driven through the
// main window's panel buttons.

#include <QString>
#include <memory>

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/program_windows.h"
#include "fakes.h"
#include "modal_driver.h"
#include "work_fixture.h"

class PanelButton;
class QPlainTextEdit;

class RunningProgram {
public:
    using Button = MainWindow::Button;

    explicit RunningProgram(const TempWork& work) : state(work.folder) {}

    // Creates every window, as the program's start does, with the fakes as its services.
    void start() { start(fakes.services); }
    // The same with other services (a test's own random source); they must outlive the windows.
    void start(Services& services) { windows = std::make_unique<ProgramWindows>(state, services); }

    MainWindow& main() const { return windows->main(); }
    Forms& forms() const { return windows->forms(); }
    void click(Button button) const;
    bool enabled(Button button) const;
    PanelButton& panel(Button button) const;
    // The main window's test text field.
    QPlainTextEdit& testText() const;

    ProgramState state;
    FakeServices fakes;
    std::unique_ptr<ProgramWindows> windows;
};

// The program started in a fresh working folder of two questions whose active test is "Geo", with
// every window built, for the suites that look at all of them; the start shows no dialog.
struct ProgramInFreshFolder {
    ProgramInFreshFolder();

    TempWork work;
    RunningProgram program{work};
    QList<SeenDialog> unexpectedAtStart;
};

// Types a name into a name dialog's field (the test's or the student's) and presses its OK.
ModalDriver::Answer typeName(const QString& name);
