#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "platform/forms.h"

struct ProgramState;
struct Services;
class TForm1;
class TPasswordDlg1;
class TOKRightDlg1;
class TOkNameTestDlg;
class TFormTemy8;
class TOkPasswordTemy;

class MainWindows {
public:
    MainWindows(ProgramState& state, Services& services);
    ~MainWindows();

    TForm1& main() const { return *form1_; }
    Forms& forms() { return forms_; }

private:
    Forms forms_;
    // Destroyed in reverse order of creation; no window is parented to the main window.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TPasswordDlg1> passwordDlg1_;
    std::unique_ptr<TOKRightDlg1> okRightDlg1_;
    std::unique_ptr<TOkNameTestDlg> okNameTestDlg_;
    std::unique_ptr<TFormTemy8> formTemy8_;
    std::unique_ptr<TOkPasswordTemy> okPasswordTemy_;
};
