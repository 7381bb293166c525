#pragma once
// Pointers to the windows that call each other, filled in creation order at start-up. A window
// that does not exist leaves its pointer null.

#include <functional>

class MainWindowControls;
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

struct Forms {
    TForm1* form1 = nullptr;
    MainWindowControls* main = nullptr;
    TPasswordDlg* journalGuard = nullptr;
    TPasswordDlg1* editGuard = nullptr;
    TPasswordDlg2* passwordChange = nullptr;
    TForm2* testing = nullptr;
    TOKRightDlg* studentName = nullptr;
    TForm3* about = nullptr;
    TOKRightDlg1* wrongPassword = nullptr;
    TOKRightDlg3_1* journal = nullptr;
    TForm5* statistics = nullptr;
    TPasswordDlg123* statisticsGuard = nullptr;
    TOkRightDlg2* settings = nullptr;
    TOKRightDlg12* settingsError = nullptr;
    TPasswordDlg1234* settingsGuard = nullptr;
    TForm6* editor = nullptr;
    TFormRedaktor* generatorParameters = nullptr;
    TPasswordDlgTtxtRedak* generatorGuard = nullptr;
    TOKRightDlg123* tooFewTasks = nullptr;
    TForm7* help = nullptr;
    TProverkaTekPar* currentPasswordMessage = nullptr;
    TSovpadeniePar* mismatchMessage = nullptr;
    TOkNameTestDlg* testName = nullptr;
    TFormTemy8* topics = nullptr;
    TOkPasswordTemy* topicsGuard = nullptr;

    // Clears the testing window's time-out notice; does nothing until that window exists.
    std::function<void()> clearTimeoutNotice = [] {};
};
