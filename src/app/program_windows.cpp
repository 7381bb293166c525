#include "app/program_windows.h"

#include <QTimer>
#include <initializer_list>

#include "app/main_window.h"
#include "app/program_state.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "paper/too_few_tasks_message.h"
#include "password/current_password_message.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "password/password_guard.h"
#include "password/password_mismatch_message.h"
#include "password/wrong_password_message.h"
#include "results/journal_guard.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "settings/settings_dialog.h"
#include "settings/settings_error_message.h"
#include "settings/settings_guard.h"
#include "system/services.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widgets/event_handler.h"
#include "widgets/window_stacking.h"

namespace {

// Shows a window that is not modal, or brings it to the front when it is already open.
void showBeside(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// Windows are created in this order; each creation handler runs at its place.
ProgramWindows::ProgramWindows(ProgramState& state, Services& services) {
    mainWindow_ = std::make_unique<MainWindow>(state.folder, state, state);
    forms_.mainWindow = mainWindow_.get();
    runHandler([this] { mainWindow_->readStartFiles(); });

    journalGuard_ = std::make_unique<JournalGuard>(state.folder, services);
    forms_.journalGuard = journalGuard_.get();

    editGuard_ = std::make_unique<EditGuard>(state.folder, state, services);
    forms_.editGuard = editGuard_.get();

    passwordChangeDialog_ = std::make_unique<PasswordChangeDialog>(state.folder, services.tone);
    forms_.passwordChange = passwordChangeDialog_.get();

    testingWindow_ = std::make_unique<TestingWindow>(state.folder, state, state, services);
    forms_.testing = testingWindow_.get();
    forms_.clearTimeoutNotice = [this] { testingWindow_->withdrawTimeLimit(); };
    runHandler([this] { testingWindow_->showCurrentStep(); });

    studentNameDialog_ = std::make_unique<StudentNameDialog>(state, services.calendar);
    forms_.studentName = studentNameDialog_.get();

    aboutWindow_ = std::make_unique<AboutWindow>(state.folder);
    forms_.about = aboutWindow_.get();
    runHandler([this] { aboutWindow_->fillContents(); });

    wrongPasswordMessage_ = std::make_unique<WrongPasswordMessage>();
    forms_.wrongPassword = wrongPasswordMessage_.get();

    journalWindow_ = std::make_unique<JournalWindow>(state.folder);
    forms_.journal = journalWindow_.get();

    statisticsWindow_ = std::make_unique<StatisticsWindow>(state.folder, state, services.calendar);
    forms_.statistics = statisticsWindow_.get();
    runHandler([this] { statisticsWindow_->showJournalHeading(); });

    statisticsGuard_ = std::make_unique<StatisticsGuard>(state.folder, services);
    forms_.statisticsGuard = statisticsGuard_.get();

    settingsDialog_ = std::make_unique<SettingsDialog>(state.folder, state);
    forms_.settings = settingsDialog_.get();
    runHandler([this] { settingsDialog_->loadClockAndTimeSettings(); });

    settingsErrorMessage_ = std::make_unique<SettingsErrorMessage>();
    forms_.settingsError = settingsErrorMessage_.get();

    settingsGuard_ = std::make_unique<SettingsGuard>(state.folder, services);
    forms_.settingsGuard = settingsGuard_.get();

    editorWindow_ = std::make_unique<EditorWindow>(state, services.wordLauncher);
    forms_.editor = editorWindow_.get();

    generatorDialog_ = std::make_unique<GeneratorDialog>(state.folder, services);
    forms_.generatorParameters = generatorDialog_.get();

    generatorGuard_ = std::make_unique<GeneratorGuard>(state.folder, services);
    forms_.generatorGuard = generatorGuard_.get();

    tooFewTasksMessage_ = std::make_unique<TooFewTasksMessage>();
    forms_.tooFewTasks = tooFewTasksMessage_.get();

    helpWindow_ = std::make_unique<HelpWindow>();
    forms_.help = helpWindow_.get();

    currentPasswordMessage_ = std::make_unique<CurrentPasswordMessage>();
    forms_.currentPasswordMessage = currentPasswordMessage_.get();

    passwordMismatchMessage_ = std::make_unique<PasswordMismatchMessage>();
    forms_.mismatchMessage = passwordMismatchMessage_.get();

    testNameDialog_ = std::make_unique<TestNameDialog>(state.folder, state);
    forms_.testName = testNameDialog_.get();

    topicsWindow_ = std::make_unique<TopicsWindow>(state.folder, state);
    forms_.topics = topicsWindow_.get();
    runHandler([this] { topicsWindow_->finishCreation(); });

    topicsGuard_ = std::make_unique<TopicsGuard>(state.folder, services);
    forms_.topicsGuard = topicsGuard_.get();

    generatorDialog_->setRequests({
        .appendEditorLine = [this](const QString& line) { editorWindow_->appendLine(line); },
        .clearEditorText = [this] { editorWindow_->clearText(); },
        .showEditor = [this] { editorWindow_->showEditor(); },
        .showTooFewTasksMessage = [this] { tooFewTasksMessage_->exec(); },
    });
    generatorGuard_->setRequests({.openGenerator = [this] { generatorDialog_->exec(); }});

    // The main window is disabled while these are open; they are kept above it so that a click
    // on it never hides what it waits for.
    window_stacking::keepAbove(topicsGuard_.get(), mainWindow_.get());
    window_stacking::keepAbove(topicsWindow_.get(), mainWindow_.get());
    window_stacking::keepAbove(testNameDialog_.get(), mainWindow_.get());

    for (PasswordGuard* guard : std::initializer_list<PasswordGuard*>{
             journalGuard_.get(), editGuard_.get(), statisticsGuard_.get(), settingsGuard_.get(),
             generatorGuard_.get(), topicsGuard_.get()}) {
        guard->setShowWrongPasswordMessage([this] { wrongPasswordMessage_->exec(); });
    }
    editGuard_->setRequests({.clearTestText = [this] { mainWindow_->clearAndDisableText(); }});
    passwordChangeDialog_->setRequests({
        .showPasswordMismatchMessage = [this] { passwordMismatchMessage_->exec(); },
        .showCurrentPasswordMessage = [this] { currentPasswordMessage_->exec(); },
    });

    journalWindow_->setRequests({.askPasswordToClear = [this] { journalGuard_->exec(); }});
    statisticsWindow_->setRequests({.askPasswordToClear = [this] { statisticsGuard_->exec(); }});
    journalGuard_->setRequests({.clearJournalList = [this] { journalWindow_->clearList(); }});
    statisticsGuard_->setRequests(
        {.showStatisticsCleared = [this] { statisticsWindow_->showStatisticsCleared(); }});

    topicsWindow_->setRequests({
        .nameMergedTest = [this] { testNameDialog_->exec(); },
        .showChosenTest = [this](const QString& name) { mainWindow_->showChosenTest(name); },
        .showActiveTestDeleted = [this] { mainWindow_->showActiveTestDeleted(); },
        .enableMainWindow = [this] { mainWindow_->setMainWindowEnabled(true); },
    });
    testNameDialog_->setRequests({
        .refreshTopicList = [this] { topicsWindow_->refreshList(); },
        .showChosenTest = [this](const QString& name) { mainWindow_->showChosenTest(name); },
        .showTestName = [this](const QString& name) { mainWindow_->showTestName(name); },
        .showUnnamedTest = [this] { mainWindow_->showUnnamedTest(); },
    });
    topicsGuard_->setRequests({
        .showTopicsWindow = [this] { showBeside(topicsWindow_.get()); },
        .enableMainWindow = [this] { mainWindow_->setMainWindowEnabled(true); },
    });

    settingsDialog_->setRequests({
        .askPasswordToOpen = [this] { settingsGuard_->exec(); },
        .showEntriesRejected = [this] { settingsErrorMessage_->exec(); },
        .clearTimeoutNotice =
            [this] {
                if (forms_.clearTimeoutNotice) {
                    forms_.clearTimeoutNotice();
                }
            },
    });
    settingsGuard_->setRequests({.openSettings = [this] { settingsDialog_->exec(); }});
    settingsGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage_->exec(); });

    testingWindow_->setRequests({
        .askStudentName = [this] { return studentNameDialog_->exec() == QDialog::Accepted; },
        .loadTimeSettings = [this] { settingsDialog_->loadTimeSettings(); },
        .showSettingsThroughGuard =
            [this](const QStringList& lines) { settingsDialog_->showThroughGuard(lines); },
        .startCountdownTimer = [this] { settingsDialog_->countdownTimer->start(); },
        .stopCountdownTimer = [this] { settingsDialog_->countdownTimer->stop(); },
    });
    settingsDialog_->setCountdownTickHandler([this] { testingWindow_->tickCountdown(); });

    mainWindow_->setRequests({
        .askEditPassword =
            [this, &state] {
                editGuard_->exec();
                return state.editGuardAccepted;
            },
        .nameSavedTest =
            [this] {
                testNameDialog_->prepareAfterSave();
                testNameDialog_->exec();
            },
        .changePassword = [this] { passwordChangeDialog_->exec(); },
        .showJournal =
            [this] {
                journalWindow_->fill();
                journalWindow_->exec();
            },
        .refreshTopicList = [this] { topicsWindow_->refreshList(); },
        .askTopicsPassword = [this] { topicsGuard_->exec(); },
        .showTestingWindow =
            [this](const QString& title) {
                testingWindow_->setWindowTitle(title);
                showBeside(testingWindow_.get());
            },
        .showAboutWindow = [this] { showBeside(aboutWindow_.get()); },
        .showGenerator =
            [this] {
                generatorDialog_->prepareTasks();
                generatorGuard_->exec();
            },
        .showStatistics =
            [this] {
                statisticsWindow_->prepareForShowing();
                statisticsWindow_->exec();
            },
        .showSettings = [this] { settingsDialog_->openFromMainWindow(); },
        .showHelpWindow = [this] { showBeside(helpWindow_.get()); },
    });
}

ProgramWindows::~ProgramWindows() = default;
