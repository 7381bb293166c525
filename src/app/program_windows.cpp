#include "app/program_windows.h"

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
#include "state/program_state.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widgets/event_handler.h"
#include "widgets/window_stacking.h"

// Windows are created in this order; each creation handler runs at its place.
ProgramWindows::ProgramWindows(ProgramState& state, Services& services) {
    mainWindow_ = std::make_unique<MainWindow>(state, services, forms_);
    forms_.mainWindow = mainWindow_.get();
    forms_.main = mainWindow_.get();
    runHandler([this] { mainWindow_->readStartFiles(); });

    journalGuard_ = std::make_unique<JournalGuard>(state, services, forms_);
    forms_.journalGuard = journalGuard_.get();

    editGuard_ = std::make_unique<EditGuard>(state, services, forms_);
    forms_.editGuard = editGuard_.get();

    passwordChangeDialog_ = std::make_unique<PasswordChangeDialog>(state, services, forms_);
    forms_.passwordChange = passwordChangeDialog_.get();

    testingWindow_ = std::make_unique<TestingWindow>(state, services, forms_);
    forms_.testing = testingWindow_.get();
    runHandler([this] { testingWindow_->showCurrentStep(); });

    studentNameDialog_ = std::make_unique<StudentNameDialog>(state, services);
    forms_.studentName = studentNameDialog_.get();

    aboutWindow_ = std::make_unique<AboutWindow>(state.folder);
    forms_.about = aboutWindow_.get();
    runHandler([this] { aboutWindow_->fillContents(); });

    wrongPasswordMessage_ = std::make_unique<WrongPasswordMessage>();
    forms_.wrongPassword = wrongPasswordMessage_.get();

    journalWindow_ = std::make_unique<JournalWindow>(state, forms_);
    forms_.journal = journalWindow_.get();

    statisticsWindow_ = std::make_unique<StatisticsWindow>(state, services, forms_);
    forms_.statistics = statisticsWindow_.get();
    runHandler([this] { statisticsWindow_->showJournalHeading(); });

    statisticsGuard_ = std::make_unique<StatisticsGuard>(state, services, forms_);
    forms_.statisticsGuard = statisticsGuard_.get();

    settingsDialog_ = std::make_unique<SettingsDialog>(state, forms_);
    forms_.settings = settingsDialog_.get();
    runHandler([this] { settingsDialog_->loadClockAndTimeSettings(); });
    testingWindow_->attachCountdownTimer(*settingsDialog_);

    settingsErrorMessage_ = std::make_unique<SettingsErrorMessage>();
    forms_.settingsError = settingsErrorMessage_.get();

    settingsGuard_ = std::make_unique<SettingsGuard>(state, services, forms_);
    forms_.settingsGuard = settingsGuard_.get();

    editorWindow_ = std::make_unique<EditorWindow>(state, services);
    forms_.editor = editorWindow_.get();

    generatorDialog_ = std::make_unique<GeneratorDialog>(state, services, forms_);
    forms_.generatorParameters = generatorDialog_.get();

    generatorGuard_ = std::make_unique<GeneratorGuard>(state, services, forms_);
    forms_.generatorGuard = generatorGuard_.get();

    tooFewTasksMessage_ = std::make_unique<TooFewTasksMessage>();
    forms_.tooFewTasks = tooFewTasksMessage_.get();

    helpWindow_ = std::make_unique<HelpWindow>();
    forms_.help = helpWindow_.get();

    currentPasswordMessage_ = std::make_unique<CurrentPasswordMessage>();
    forms_.currentPasswordMessage = currentPasswordMessage_.get();

    passwordMismatchMessage_ = std::make_unique<PasswordMismatchMessage>();
    forms_.mismatchMessage = passwordMismatchMessage_.get();

    testNameDialog_ = std::make_unique<TestNameDialog>(state, forms_);
    forms_.testName = testNameDialog_.get();

    topicsWindow_ = std::make_unique<TopicsWindow>(state, forms_);
    forms_.topics = topicsWindow_.get();
    runHandler([this] { topicsWindow_->finishCreation(); });

    topicsGuard_ = std::make_unique<TopicsGuard>(state, services, forms_);
    forms_.topicsGuard = topicsGuard_.get();

    // The main window is disabled while these are open; they are kept above it so that a click
    // on it never hides what it waits for.
    window_stacking::keepAbove(topicsGuard_.get(), mainWindow_.get());
    window_stacking::keepAbove(topicsWindow_.get(), mainWindow_.get());
    window_stacking::keepAbove(testNameDialog_.get(), mainWindow_.get());
}

ProgramWindows::~ProgramWindows() = default;
