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
    form1_ = std::make_unique<MainWindow>(state, services, forms_);
    forms_.form1 = form1_.get();
    forms_.main = form1_.get();
    runHandler([this] { form1_->FormCreate(); });

    passwordDlg_ = std::make_unique<JournalGuard>(state, services, forms_);
    forms_.journalGuard = passwordDlg_.get();

    passwordDlg1_ = std::make_unique<EditGuard>(state, services, forms_);
    forms_.editGuard = passwordDlg1_.get();

    passwordDlg2_ = std::make_unique<PasswordChangeDialog>(state, services, forms_);
    forms_.passwordChange = passwordDlg2_.get();

    form2_ = std::make_unique<TestingWindow>(state, services, forms_);
    forms_.testing = form2_.get();
    runHandler([this] { form2_->FormCreate(); });

    okRightDlg_ = std::make_unique<StudentNameDialog>(state, services);
    forms_.studentName = okRightDlg_.get();

    form3_ = std::make_unique<AboutWindow>(state.folder);
    forms_.about = form3_.get();
    runHandler([this] { form3_->FormCreate(); });

    okRightDlg1_ = std::make_unique<WrongPasswordMessage>();
    forms_.wrongPassword = okRightDlg1_.get();

    okRightDlg3_1_ = std::make_unique<JournalWindow>(state, forms_);
    forms_.journal = okRightDlg3_1_.get();

    form5_ = std::make_unique<StatisticsWindow>(state, services, forms_);
    forms_.statistics = form5_.get();
    runHandler([this] { form5_->FormCreate(); });

    passwordDlg123_ = std::make_unique<StatisticsGuard>(state, services, forms_);
    forms_.statisticsGuard = passwordDlg123_.get();

    okRightDlg2_ = std::make_unique<SettingsDialog>(state, forms_);
    forms_.settings = okRightDlg2_.get();
    runHandler([this] { okRightDlg2_->FormCreate(); });
    form2_->attachCountdownTimer(*okRightDlg2_);

    okRightDlg12_ = std::make_unique<SettingsErrorMessage>();
    forms_.settingsError = okRightDlg12_.get();

    passwordDlg1234_ = std::make_unique<SettingsGuard>(state, services, forms_);
    forms_.settingsGuard = passwordDlg1234_.get();

    form6_ = std::make_unique<EditorWindow>(state, services);
    forms_.editor = form6_.get();

    formRedaktor_ = std::make_unique<GeneratorDialog>(state, services, forms_);
    forms_.generatorParameters = formRedaktor_.get();

    passwordDlgTtxtRedak_ = std::make_unique<GeneratorGuard>(state, services, forms_);
    forms_.generatorGuard = passwordDlgTtxtRedak_.get();

    okRightDlg123_ = std::make_unique<TooFewTasksMessage>();
    forms_.tooFewTasks = okRightDlg123_.get();

    form7_ = std::make_unique<HelpWindow>();
    forms_.help = form7_.get();

    proverkaTekPar_ = std::make_unique<CurrentPasswordMessage>();
    forms_.currentPasswordMessage = proverkaTekPar_.get();

    sovpadeniePar_ = std::make_unique<PasswordMismatchMessage>();
    forms_.mismatchMessage = sovpadeniePar_.get();

    okNameTestDlg_ = std::make_unique<TestNameDialog>(state, forms_);
    forms_.testName = okNameTestDlg_.get();

    formTemy8_ = std::make_unique<TopicsWindow>(state, forms_);
    forms_.topics = formTemy8_.get();
    runHandler([this] { formTemy8_->FormCreate(); });

    okPasswordTemy_ = std::make_unique<TopicsGuard>(state, services, forms_);
    forms_.topicsGuard = okPasswordTemy_.get();

    // The main window is disabled while these are open; they are kept above it so that a click
    // on it never hides what it waits for.
    window_stacking::keepAbove(okPasswordTemy_.get(), form1_.get());
    window_stacking::keepAbove(formTemy8_.get(), form1_.get());
    window_stacking::keepAbove(okNameTestDlg_.get(), form1_.get());
}

ProgramWindows::~ProgramWindows() = default;
