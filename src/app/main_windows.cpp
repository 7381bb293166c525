#include "app/main_windows.h"

#include "app/Unit1_8.h"
#include "help/License_8.h"
#include "help/help8.h"
#include "password/OKCANCL_8.h"
#include "password/PassWord1_8.h"
#include "password/PassWord2_8.h"
#include "password/ProverkaTekuParol8.h"
#include "password/SovpadenieParolei8.h"
#include "platform/event_handler.h"
#include "platform/program_state.h"

// Windows are created in this order; each creation handler runs at its place.
MainWindows::MainWindows(ProgramState& state, Services& services) {
    form1_ = std::make_unique<TForm1>(state, services, forms_);
    forms_.form1 = form1_.get();
    forms_.main = form1_.get();
    runHandler([this] { form1_->FormCreate(); });

    // TPasswordDlg: the journal guard.

    passwordDlg1_ = std::make_unique<TPasswordDlg1>(state, services, forms_);
    forms_.editGuard = passwordDlg1_.get();

    passwordDlg2_ = std::make_unique<TPasswordDlg2>(state, services, forms_);
    forms_.passwordChange = passwordDlg2_.get();

    // TForm2: the testing window.

    // TOKRightDlg: the student name dialog.

    form3_ = std::make_unique<TForm3>(state.folder);
    forms_.about = form3_.get();
    runHandler([this] { form3_->FormCreate(); });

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

    form7_ = std::make_unique<TForm7>();
    forms_.help = form7_.get();

    proverkaTekPar_ = std::make_unique<TProverkaTekPar>();
    forms_.currentPasswordMessage = proverkaTekPar_.get();

    sovpadeniePar_ = std::make_unique<TSovpadeniePar>();
    forms_.mismatchMessage = sovpadeniePar_.get();

    // TOkNameTestDlg: the test-name dialog.

    // TFormTemy8: the topics window.

    // TOkPasswordTemy: the topics guard.
}

MainWindows::~MainWindows() = default;
