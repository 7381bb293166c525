/*
 * Holds the windows through owning pointers to types that are only forward-declared, so including
 * this header brings in no window definition. The constructor takes the run's state and the
 * services by reference, and callers then reach the main window through main() and the shared
 * Forms record through forms().
 */
#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "platform/forms.h"

struct ProgramState;
struct Services;
class TForm1;
class TPasswordDlg;
class TPasswordDlg1;
class TPasswordDlg2;
class TForm2;
class TOKRightDlg;
class TForm3;
class TOKRightDlg1;
class TOKRightDlg3_1;
class TForm5;
class TPasswordDlg123;
class TOkRightDlg2;
class TOKRightDlg12;
class TPasswordDlg1234;
class TForm6;
class TFormRedaktor;
class TPasswordDlgTtxtRedak;
class TOKRightDlg123;
class TForm7;
class TProverkaTekPar;
class TSovpadeniePar;
class TOkNameTestDlg;
class TFormTemy8;
class TOkPasswordTemy;

class MainWindows {
public:
    MainWindows(ProgramState& state, Services& services);
    // Declared here because unique_ptr needs the complete window types to delete them; define it
    // in a source file that includes every window's header.
    ~MainWindows();

    // Dereferences the pointer without a check, so form1_ must be set before the first call.
    TForm1& main() const { return *form1_; }
    Forms& forms() { return forms_; }

private:
    // Declared before the window pointers, so it is destroyed after them and still exists while
    // each window's destructor runs.
    Forms forms_;
    // Destroyed in reverse order of creation; no window is parented to the main window.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TPasswordDlg> passwordDlg_;
    std::unique_ptr<TPasswordDlg1> passwordDlg1_;
    std::unique_ptr<TPasswordDlg2> passwordDlg2_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TOKRightDlg> okRightDlg_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TOKRightDlg1> okRightDlg1_;
    std::unique_ptr<TOKRightDlg3_1> okRightDlg3_1_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TPasswordDlg123> passwordDlg123_;
    std::unique_ptr<TOkRightDlg2> okRightDlg2_;
    std::unique_ptr<TOKRightDlg12> okRightDlg12_;
    std::unique_ptr<TPasswordDlg1234> passwordDlg1234_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<TFormRedaktor> formRedaktor_;
    std::unique_ptr<TPasswordDlgTtxtRedak> passwordDlgTtxtRedak_;
    std::unique_ptr<TOKRightDlg123> okRightDlg123_;
    std::unique_ptr<TForm7> form7_;
    std::unique_ptr<TProverkaTekPar> proverkaTekPar_;
    std::unique_ptr<TSovpadeniePar> sovpadeniePar_;
    std::unique_ptr<TOkNameTestDlg> okNameTestDlg_;
    std::unique_ptr<TFormTemy8> formTemy8_;
    std::unique_ptr<TOkPasswordTemy> okPasswordTemy_;
};
