#pragma once
// Creates every window once, hidden, in the program's fixed order, and keeps them until exit.

#include <memory>

#include "state/forms.h"

struct ProgramState;
struct Services;
class MainWindow;
class JournalGuard;
class EditGuard;
class PasswordChangeDialog;
class TestingWindow;
class StudentNameDialog;
class AboutWindow;
class WrongPasswordMessage;
class JournalWindow;
class StatisticsWindow;
class StatisticsGuard;
class SettingsDialog;
class SettingsErrorMessage;
class SettingsGuard;
class EditorWindow;
class GeneratorDialog;
class GeneratorGuard;
class TooFewTasksMessage;
class HelpWindow;
class CurrentPasswordMessage;
class PasswordMismatchMessage;
class TestNameDialog;
class TopicsWindow;
class TopicsGuard;

class ProgramWindows {
public:
    ProgramWindows(ProgramState& state, Services& services);
    ~ProgramWindows();

    MainWindow& main() const { return *form1_; }
    Forms& forms() { return forms_; }

private:
    Forms forms_;
    // Destroyed in reverse order of creation; no window is parented to the main window.
    std::unique_ptr<MainWindow> form1_;
    std::unique_ptr<JournalGuard> passwordDlg_;
    std::unique_ptr<EditGuard> passwordDlg1_;
    std::unique_ptr<PasswordChangeDialog> passwordDlg2_;
    std::unique_ptr<TestingWindow> form2_;
    std::unique_ptr<StudentNameDialog> okRightDlg_;
    std::unique_ptr<AboutWindow> form3_;
    std::unique_ptr<WrongPasswordMessage> okRightDlg1_;
    std::unique_ptr<JournalWindow> okRightDlg3_1_;
    std::unique_ptr<StatisticsWindow> form5_;
    std::unique_ptr<StatisticsGuard> passwordDlg123_;
    std::unique_ptr<SettingsDialog> okRightDlg2_;
    std::unique_ptr<SettingsErrorMessage> okRightDlg12_;
    std::unique_ptr<SettingsGuard> passwordDlg1234_;
    std::unique_ptr<EditorWindow> form6_;
    std::unique_ptr<GeneratorDialog> formRedaktor_;
    std::unique_ptr<GeneratorGuard> passwordDlgTtxtRedak_;
    std::unique_ptr<TooFewTasksMessage> okRightDlg123_;
    std::unique_ptr<HelpWindow> form7_;
    std::unique_ptr<CurrentPasswordMessage> proverkaTekPar_;
    std::unique_ptr<PasswordMismatchMessage> sovpadeniePar_;
    std::unique_ptr<TestNameDialog> okNameTestDlg_;
    std::unique_ptr<TopicsWindow> formTemy8_;
    std::unique_ptr<TopicsGuard> okPasswordTemy_;
};
