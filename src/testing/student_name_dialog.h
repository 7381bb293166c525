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

    QLabel* prompt = nullptr;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusNameField();
    void acceptName();

    ProgramState& state_;
    Services& services_;
};
