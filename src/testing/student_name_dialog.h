// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The student name dialog: the student types a name before the questions come.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Calendar;
struct TestingState;

class StudentNameDialog : public QDialog {
    Q_OBJECT
public:
    StudentNameDialog(TestingState& testing, const Calendar& calendar);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusNameField();
    void acceptName();

    QLabel* prompt_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QPushButton* okButton_ = nullptr;
    TestingState& testing_;
    const Calendar& calendar_;
};
