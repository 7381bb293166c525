// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class station's windows: the testing window with its name dialog and review, nothing else.
// The time settings and the countdown come from a settings dialog that is never shown; the
// session goes to the class through the station's link.

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/program_state.h"

class SettingsDialog;
class StationLink;
class StudentNameDialog;
class TestingWindow;
struct Services;

class StationWindows {
public:
    StationWindows(StationLink& link, Services& services);
    ~StationWindows();

    TestingWindow& testing() const { return *testingWindow_; }

private:
    // Keeps the window open while a student answers.
    class CloseGuard : public QObject {
    public:
        explicit CloseGuard(std::function<bool()> answering) : answering_(std::move(answering)) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        std::function<bool()> answering_;
    };

    void reportProgress();

    StationLink& link_;
    Services& services_;
    ProgramState state_;
    std::unique_ptr<SettingsDialog> settingsDialog_;
    std::unique_ptr<StudentNameDialog> studentNameDialog_;
    std::unique_ptr<TestingWindow> testingWindow_;
    QTimer progressTimer_;
    CloseGuard closeGuard_;
    // The session that finished last, whose verdict the window waits for.
    QString lastSessionId_;
};
