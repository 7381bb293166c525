#include "app/main_windows.h"

#include "app/Unit1_8.h"
#include "password/OKCANCL_8.h"
#include "password/PassWord1_8.h"
#include "platform/event_handler.h"

MainWindows::MainWindows(ProgramState& state, Services& services) {
    form1_ = std::make_unique<TForm1>(state, services, forms_);
    forms_.form1 = form1_.get();
    forms_.main = form1_.get();
    runHandler([this] { form1_->FormCreate(); });

    passwordDlg1_ = std::make_unique<TPasswordDlg1>(state, services, forms_);
    forms_.editGuard = passwordDlg1_.get();

    okRightDlg1_ = std::make_unique<TOKRightDlg1>();
    forms_.wrongPassword = okRightDlg1_.get();
}

MainWindows::~MainWindows() = default;
