// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper-test generator's parameters dialog: how many variants, how many tasks in each and
// whether to print the answer key; its OK writes the variants into the editor.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "bank/question_record.h"

class QCheckBox;
class QLabel;
class QLineEdit;
struct Services;
class WorkFolder;

class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of the editor and of the too-few-tasks message.
    struct Requests {
        std::function<void(const QString& line)> appendEditorLine = [](const QString&) {};
        std::function<void()> clearEditorText = [] {};
        std::function<void()> showEditor = [] {};
        std::function<void()> showTooFewTasksMessage = [] {};
    };

    GeneratorDialog(const WorkFolder& folder, Services& services);
    void setRequests(Requests requests);

    // Rebuilds the task table from the question bank and shows the task count above the fields.
    void prepareTasks();
    const std::vector<QuestionRecord>& tasks() const { return tasks_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void generateVariants();
    void takeAnswersChoice();
    void okPressed();

    QLabel* taskCountLabel_ = nullptr;
    QCheckBox* showAnswersBox_ = nullptr;
    QLineEdit* variantsField_ = nullptr;
    QLineEdit* tasksField_ = nullptr;

    const WorkFolder& folder_;
    Services& services_;
    Requests requests_;
    std::vector<QuestionRecord> tasks_;
    bool answersFlag_ = false;
};
