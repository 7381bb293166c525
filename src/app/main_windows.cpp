#include "app/main_windows.h"

#include "app/Unit1_8.h"
#include "paper/NetStZadach8.h"
#include "paper/PassWordTextRedktor8.h"
#include "paper/Redaktor8.h"
#include "paper/RedaktorUst8.h"
#include "password/OKCANCL_8.h"
#include "password/PassWord1_8.h"
#include "platform/event_handler.h"

// Windows are created in this order; each creation handler runs at its place.
MainWindows::MainWindows(ProgramState& state, Services& services) {
    form1_ = std::make_unique<TForm1>(state, services, forms_);
    forms_.form1 = form1_.get();
    forms_.main = form1_.get();
    runHandler([this] { form1_->FormCreate(); });

    // TPasswordDlg: the journal guard.

    passwordDlg1_ = std::make_unique<TPasswordDlg1>(state, services, forms_);
    forms_.editGuard = passwordDlg1_.get();

    // TPasswordDlg2: the password change dialog.

    // TForm2: the testing window.

    // TOKRightDlg: the student name dialog.

    // TForm3: the About window.

    okRightDlg1_ = std::make_unique<TOKRightDlg1>();
    forms_.wrongPassword = okRightDlg1_.get();

    // TOKRightDlg3_1: the grade journal.

    // TForm5: the statistics window.

    // TPasswordDlg123: the statistics guard.

    // TOkRightDlg2: the settings dialog.

    // TOKRightDlg12: the settings error window.

    // TPasswordDlg1234: the settings guard.

    form6_ = std::make_unique<TForm6>(state, services);
    forms_.editor = form6_.get();

    formRedaktor_ = std::make_unique<TFormRedaktor>(state, services, forms_);
    forms_.generatorParameters = formRedaktor_.get();

    passwordDlgTtxtRedak_ = std::make_unique<TPasswordDlgTtxtRedak>(state, services, forms_);
    forms_.generatorGuard = passwordDlgTtxtRedak_.get();

    okRightDlg123_ = std::make_unique<TOKRightDlg123>();
    forms_.tooFewTasks = okRightDlg123_.get();

    // TForm7: the help window.

    // TProverkaTekPar: the wrong current password message.

    // TSovpadeniePar: the mismatching confirmation message.

    // TOkNameTestDlg: the test-name dialog.

    // TFormTemy8: the topics window.

    // TOkPasswordTemy: the topics guard.
}

MainWindows::~MainWindows() = default;
