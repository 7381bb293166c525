#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "platform/forms.h"

struct ProgramState;
struct Services;
class TForm1;
class TPasswordDlg1;
class TOKRightDlg1;
class TPasswordDlg2;
class TForm3;
class TForm7;
class TProverkaTekPar;
class TSovpadeniePar;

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
    std::unique_ptr<TPasswordDlg2> passwordDlg2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TOKRightDlg1> okRightDlg1_;
    std::unique_ptr<TForm7> form7_;
    std::unique_ptr<TProverkaTekPar> proverkaTekPar_;
    std::unique_ptr<TSovpadeniePar> sovpadeniePar_;
};
