#pragma once
// The values that live for the whole run, owned by main() and passed by reference to the
// windows that need them. Texts are CP1251 bytes, as in the data files.

#include <string>

#include "core/work_folder.h"
#include "password/typed_password.h"
#include "results/question_table.h"
#include "settings/settings_records.h"
#include "testing/session_state.h"

struct ProgramState {
    explicit ProgramState(WorkFolder workFolder) : folder(std::move(workFolder)) {}

    WorkFolder folder;

    // The active test, as in fat.dat (at most 255 characters).
    std::string activeTestName;
    // Records of danye.dat counted at start; only start-up uses it.
    int questionCount = 0;
    // Set by Создать and by saving a merge; cleared by Корректировать.
    bool newTestFlag = false;
    // Set when the topics window saves a merge; cleared by the naming that follows.
    bool mergeFlag = false;

    // The edit guard's entry at its last OK, cut to 20 characters; wiped when the check that
    // follows the guard is over.
    TypedPassword typedPassword;
    // The edit guard accepted the password in its current showing.
    bool editGuardAccepted = false;

    // The settings last read or being validated (fn.dat, timdat.dat).
    TestSettingsRecord currentTestSettings;
    TimeSettingsRecord currentTimeSettings;

    // Countdown of a session with a time limit.
    int remainingMinutes = 0;
    int remainingSeconds = 0;

    // The statistics window's per-question table of its last computation.
    QuestionTable statisticsTable;

    // The testing window's session; survives closing the window.
    SessionState session;

    // The rich-text editor's current file name.
    QString editorFileName;
};
