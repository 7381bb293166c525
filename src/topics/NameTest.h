#pragma once
// The test-name dialog: names a newly saved or merged test, or writes a corrected test back
// over its stored copy. It cannot be left without a name for a new test.

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Forms;
struct ProgramState;

class TOkNameTestDlg : public QDialog {
    Q_OBJECT
public:
    TOkNameTestDlg(ProgramState& state, Forms& forms);

    QLineEdit* Edit1 = nullptr;
    QPushButton* OKBtn = nullptr;

    // The main window after a save: an empty field for a new test, the active test's name in a
    // disabled field for a correction.
    void prepareAfterSave();

    // Escape does nothing: the dialog closes only through OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OKBtnClick();
    // Returns false when a new test still needs its name.
    bool nameTheTest();

    ProgramState& state_;
    Forms& forms_;
};
