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

    QLabel* prompt = nullptr;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusNameField();
    void acceptName();

    TestingState& testing_;
    const Calendar& calendar_;
};
