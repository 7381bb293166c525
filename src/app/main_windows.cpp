/*
 * Builds the program's windows one after another and enters each in forms_, the table through
 * which they can reach one another. The unique_ptr members own the windows, while forms_ holds
 * plain pointers to them. Where a window has a FormCreate handler, it runs right after the window
 * is entered, so it finds the entries made up to then and not those of later windows. Links that
 * need two windows are made once both exist.
 */
#include "app/main_windows.h"

#include "app/Unit1_8.h"
#include "help/License_8.h"
#include "help/help8.h"
#include "paper/NetStZadach8.h"
#include "paper/PassWordTextRedktor8.h"
#include "paper/Redaktor8.h"
#include "paper/RedaktorUst8.h"
#include "password/OKCANCL_8.h"
#include "password/PassWord1_8.h"
#include "password/PassWord2_8.h"
#include "password/ProverkaTekuParol8.h"
#include "password/SovpadenieParolei8.h"
#include "platform/event_handler.h"
#include "platform/program_state.h"
#include "platform/window_stacking.h"
#include "results/OKCANCL3_8.h"
#include "results/PassWord_8.h"
#include "results/PassWord_statistika8.h"
#include "results/statistik28.h"
#include "settings/NASTROIKA8.h"
#include "settings/PassWord_nastr8.h"
#include "settings/nastroika48.h"
#include "testing/OKCANCL2_8.h"
#include "testing/test_8.h"
#include "topics/NameTest.h"
#include "topics/PasswordTemy.h"
#include "topics/Temy8.h"

// Windows are created in this order; each creation handler runs at its place.
MainWindows::MainWindows(ProgramState& state, Services& services) {
    form1_ = std::make_unique<TForm1>(state, services, forms_);
    // The main window is entered under two names, form1 and main, and both point to the same
    // object.
    forms_.form1 = form1_.get();
    forms_.main = form1_.get();
    // The handler runs after the window has been entered, so it can already find itself in forms_.
    // The entries for the other windows have not been filled at this point.
    runHandler([this] { form1_->FormCreate(); });

    passwordDlg_ = std::make_unique<TPasswordDlg>(state, services, forms_);
    forms_.journalGuard = passwordDlg_.get();

    passwordDlg1_ = std::make_unique<TPasswordDlg1>(state, services, forms_);
    forms_.editGuard = passwordDlg1_.get();

    passwordDlg2_ = std::make_unique<TPasswordDlg2>(state, services, forms_);
    forms_.passwordChange = passwordDlg2_.get();

    form2_ = std::make_unique<TForm2>(state, services, forms_);
    forms_.testing = form2_.get();
    // By now the main window, the journal and edit guards, the password change dialog and the
    // testing window itself have been entered; the settings window has not.
    runHandler([this] { form2_->FormCreate(); });

    okRightDlg_ = std::make_unique<TOKRightDlg>(state, services);
    forms_.studentName = okRightDlg_.get();

    form3_ = std::make_unique<TForm3>(state.folder);
    forms_.about = form3_.get();
    runHandler([this] { form3_->FormCreate(); });

    okRightDlg1_ = std::make_unique<TOKRightDlg1>();
    forms_.wrongPassword = okRightDlg1_.get();

    okRightDlg3_1_ = std::make_unique<TOKRightDlg3_1>(state, forms_);
    forms_.journal = okRightDlg3_1_.get();

    form5_ = std::make_unique<TForm5>(state, services, forms_);
    forms_.statistics = form5_.get();
    runHandler([this] { form5_->FormCreate(); });

    passwordDlg123_ = std::make_unique<TPasswordDlg123>(state, services, forms_);
    forms_.statisticsGuard = passwordDlg123_.get();

    okRightDlg2_ = std::make_unique<TOkRightDlg2>(state, forms_);
    forms_.settings = okRightDlg2_.get();
    runHandler([this] { okRightDlg2_->FormCreate(); });
    // The testing window was created well before the settings window it takes here, so this link
    // cannot be made at its own creation. It follows the settings window's creation handler.
    form2_->attachCountdownTimer(*okRightDlg2_);

    okRightDlg12_ = std::make_unique<TOKRightDlg12>();
    forms_.settingsError = okRightDlg12_.get();

    passwordDlg1234_ = std::make_unique<TPasswordDlg1234>(state, services, forms_);
    forms_.settingsGuard = passwordDlg1234_.get();

    form6_ = std::make_unique<TForm6>(state, services);
    forms_.editor = form6_.get();

    formRedaktor_ = std::make_unique<TFormRedaktor>(state, services, forms_);
    forms_.generatorParameters = formRedaktor_.get();

    passwordDlgTtxtRedak_ = std::make_unique<TPasswordDlgTtxtRedak>(state, services, forms_);
    forms_.generatorGuard = passwordDlgTtxtRedak_.get();

    okRightDlg123_ = std::make_unique<TOKRightDlg123>();
    forms_.tooFewTasks = okRightDlg123_.get();

    form7_ = std::make_unique<TForm7>();
    forms_.help = form7_.get();

    proverkaTekPar_ = std::make_unique<TProverkaTekPar>();
    forms_.currentPasswordMessage = proverkaTekPar_.get();

    sovpadeniePar_ = std::make_unique<TSovpadeniePar>();
    forms_.mismatchMessage = sovpadeniePar_.get();

    okNameTestDlg_ = std::make_unique<TOkNameTestDlg>(state, forms_);
    forms_.testName = okNameTestDlg_.get();

    formTemy8_ = std::make_unique<TFormTemy8>(state, forms_);
    forms_.topics = formTemy8_.get();
    // This is the last creation handler to run; of the entries made in this constructor, only
    // topicsGuard is still to come.
    runHandler([this] { formTemy8_->FormCreate(); });

    okPasswordTemy_ = std::make_unique<TOkPasswordTemy>(state, services, forms_);
    forms_.topicsGuard = okPasswordTemy_.get();

    // The main window is disabled while these are open; they are kept above it so that a click
    // on it never hides what it waits for.
    window_stacking::keepAbove(okPasswordTemy_.get(), form1_.get());
    // Stacking takes pointers to both windows, so these calls stand at the end, after the three
    // dialogs and the main window have been created.
    window_stacking::keepAbove(formTemy8_.get(), form1_.get());
    window_stacking::keepAbove(okNameTestDlg_.get(), form1_.get());
}

// Defaulted here and not in a header, because destroying a unique_ptr needs the complete window
// class, which the includes above provide.
MainWindows::~MainWindows() = default;
