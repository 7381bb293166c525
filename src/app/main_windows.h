#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "platform/forms.h"

struct ProgramState;
struct Services;
class TForm1;
class TPasswordDlg1;
class TOKRightDlg1;
class TForm2;
class TOKRightDlg;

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
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TOKRightDlg> okRightDlg_;
    std::unique_ptr<TOKRightDlg1> okRightDlg1_;
};
