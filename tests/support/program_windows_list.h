// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program by name, for the tests that look at all of them.

#include <QWidget>
#include <iterator>

#include "analysis/item_analysis_window.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "paper/too_few_tasks_message.h"
#include "password/current_password_message.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "password/password_mismatch_message.h"
#include "password/wrong_password_message.h"
#include "results/journal_guard.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "settings/settings_dialog.h"
#include "settings/settings_error_message.h"
#include "settings/settings_guard.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"

struct ProgramWindow {
    const char* name;
    QWidget* (*of)(const Forms&);
};

inline const ProgramWindow kProgramWindows[] = {
    {"mainWindow", [](const Forms& f) -> QWidget* { return f.mainWindow; }},
    {"journalGuard", [](const Forms& f) -> QWidget* { return f.journalGuard; }},
    {"editGuard", [](const Forms& f) -> QWidget* { return f.editGuard; }},
    {"passwordChange", [](const Forms& f) -> QWidget* { return f.passwordChange; }},
    {"testing", [](const Forms& f) -> QWidget* { return f.testing; }},
    {"studentName", [](const Forms& f) -> QWidget* { return f.studentName; }},
    {"about", [](const Forms& f) -> QWidget* { return f.about; }},
    {"wrongPassword", [](const Forms& f) -> QWidget* { return f.wrongPassword; }},
    {"journal", [](const Forms& f) -> QWidget* { return f.journal; }},
    {"statistics", [](const Forms& f) -> QWidget* { return f.statistics; }},
    {"statisticsGuard", [](const Forms& f) -> QWidget* { return f.statisticsGuard; }},
    {"settings", [](const Forms& f) -> QWidget* { return f.settings; }},
    {"settingsError", [](const Forms& f) -> QWidget* { return f.settingsError; }},
    {"settingsGuard", [](const Forms& f) -> QWidget* { return f.settingsGuard; }},
    {"editor", [](const Forms& f) -> QWidget* { return f.editor; }},
    {"generatorParameters", [](const Forms& f) -> QWidget* { return f.generatorParameters; }},
    {"generatorGuard", [](const Forms& f) -> QWidget* { return f.generatorGuard; }},
    {"tooFewTasks", [](const Forms& f) -> QWidget* { return f.tooFewTasks; }},
    {"help", [](const Forms& f) -> QWidget* { return f.help; }},
    {"currentPasswordMessage", [](const Forms& f) -> QWidget* { return f.currentPasswordMessage; }},
    {"mismatchMessage", [](const Forms& f) -> QWidget* { return f.mismatchMessage; }},
    {"testName", [](const Forms& f) -> QWidget* { return f.testName; }},
    {"topics", [](const Forms& f) -> QWidget* { return f.topics; }},
    {"topicsGuard", [](const Forms& f) -> QWidget* { return f.topicsGuard; }},
    {"itemAnalysis", [](const Forms& f) -> QWidget* { return f.itemAnalysis; }},
};

inline constexpr int kProgramWindowCount = int(std::size(kProgramWindows));
