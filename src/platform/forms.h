#pragma once
// Pointers to the windows that call each other, filled in creation order at start-up.

class MainWindowControls;
class TForm1;
class TPasswordDlg1;
class TOKRightDlg1;

struct Forms {
    TForm1* form1 = nullptr;
    MainWindowControls* main = nullptr;
    TPasswordDlg1* editGuard = nullptr;
    TOKRightDlg1* wrongPassword = nullptr;
};
