#pragma once
// The test-name dialog: names a newly saved or merged test, or writes a corrected test back
// over its stored copy. OK with an empty field for a new test keeps it open; Escape (or the
// window manager's close) leaves without naming or writing anything back.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Forms;
struct ProgramState;

class TestNameDialog : public QDialog {
    Q_OBJECT
public:
    TestNameDialog(ProgramState& state, Forms& forms);

    QLabel* nameLabel = nullptr;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;

    // The main window after a save: an empty field for a new test, the active test's name in a
    // disabled field for a correction.
    void prepareAfterSave();

    // Escape: a correction stays in danye.dat only, its stored copy is not written. A new or
    // merged test stays unnamed and no test is active any more, so that no later correction can
    // write these questions over the stored copy of the test that was active before.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void acceptName();
    // Returns false when a new test still needs its name.
    bool nameTheTest();
    void leaveUnnamed();

    ProgramState& state_;
    Forms& forms_;
};
