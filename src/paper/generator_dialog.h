#pragma once
// The paper-test generator's parameters dialog: how many variants, how many tasks in each and
// whether to print the answer key; its OK writes the variants into the editor.

#include <QDialog>
#include <vector>

#include "bank/question_record.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;
struct Forms;
struct ProgramState;
struct Services;

class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    GeneratorDialog(ProgramState& state, Services& services, Forms& forms);

    // Rebuilds the task table from the question bank and shows the task count above the fields.
    void prepareTasks();
    const std::vector<QuestionRecord>& tasks() const { return tasks_; }

    QLabel* taskCountLabel = nullptr;
    QCheckBox* showAnswersBox = nullptr;
    QLabel* variantsLabel = nullptr;
    QLineEdit* variantsField = nullptr;
    UpDown* variantsCounter = nullptr;
    QLabel* tasksLabel = nullptr;
    QLineEdit* tasksField = nullptr;
    UpDown* tasksCounter = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void generateVariants();
    void takeAnswersChoice();
    void okPressed();

    ProgramState& state_;
    Services& services_;
    Forms& forms_;
    std::vector<QuestionRecord> tasks_;
    bool answersFlag_ = false;
};
