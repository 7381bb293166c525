#pragma once
// The student name dialog: the student types a name before the questions come.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct ProgramState;
struct Services;

class StudentNameDialog : public QDialog {
    Q_OBJECT
public:
    StudentNameDialog(ProgramState& state, Services& services);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void OKBtnClick();

    ProgramState& state_;
    Services& services_;
};
