#include "app/main_windows.h"

#include "app/Unit1_8.h"
#include "password/OKCANCL_8.h"
#include "password/PassWord1_8.h"
#include "platform/event_handler.h"
#include "testing/OKCANCL2_8.h"
#include "testing/test_8.h"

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

    form2_ = std::make_unique<TForm2>(state, services, forms_);
    forms_.testing = form2_.get();
    runHandler([this] { form2_->FormCreate(); });

    okRightDlg_ = std::make_unique<TOKRightDlg>(state, services);
    forms_.studentName = okRightDlg_.get();

    // TForm3: the About window.

    okRightDlg1_ = std::make_unique<TOKRightDlg1>();
    forms_.wrongPassword = okRightDlg1_.get();

    // TOKRightDlg3_1: the grade journal.

    // TForm5: the statistics window.

    // TPasswordDlg123: the statistics guard.

    // TOkRightDlg2: the settings dialog.

    // TOKRightDlg12: the settings error window.

    // TPasswordDlg1234: the settings guard.

    // TForm6: the rich-text editor.

    // TFormRedaktor: the generator's parameters dialog.

    // TPasswordDlgTtxtRedak: the generator guard.

    // TOKRightDlg123: the too-few-tasks message.

    // TForm7: the help window.

    // TProverkaTekPar: the wrong current password message.

    // TSovpadeniePar: the mismatching confirmation message.

    // TOkNameTestDlg: the test-name dialog.

    // TFormTemy8: the topics window.

    // TOkPasswordTemy: the topics guard.
}

MainWindows::~MainWindows() = default;
