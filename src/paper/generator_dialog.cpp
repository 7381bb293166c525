// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/generator_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/work_folder.h"
#include "paper/paper_variants.h"
#include "paper/task_table.h"
#include "system/services.h"
#include "system/tone.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/up_down.h"

namespace {

QLineEdit* countField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(QStringLiteral("0"), parent);
    field->setObjectName(QString::fromLatin1(name));
    // Room for four digits and the field's frame.
    const QFontMetrics digits(field->font());
    field->setFixedWidth(digits.horizontalAdvance(QStringLiteral("00000")) +
                         digits.averageCharWidth() * 2);
    return field;
}

}  // namespace

GeneratorDialog::GeneratorDialog(const WorkFolder& folder, Services& services)
    : QDialog(nullptr, looks::fixedDialogFlags()), folder_(folder), services_(services) {
    setObjectName(QStringLiteral("generatorDialog"));
    setWindowTitle(QStringLiteral("Установка параметров"));
    looks::applyWindowLooks(this);

    taskCountLabel_ = new QLabel(this);
    taskCountLabel_->setObjectName(QStringLiteral("taskCountLabel"));
    taskCountLabel_->setFont(looks::tahoma(13, true));
    looks::setAlertColour(taskCountLabel_);

    showAnswersBox_ = new QCheckBox(QStringLiteral("- &Выводить ответы"), this);
    showAnswersBox_->setObjectName(QStringLiteral("showAnswersBox"));

    variantsField_ = countField("variantsField", this);
    auto* variantsCounter = new UpDown(variantsField_, 0, 100, 0, this);
    variantsCounter->setObjectName(QStringLiteral("variantsCounter"));
    auto* variantsLabel = new QLabel(QStringLiteral("-  &Количество вариантов"), this);
    variantsLabel->setObjectName(QStringLiteral("variantsLabel"));
    variantsLabel->setBuddy(variantsField_);
    tasksField_ = countField("tasksField", this);
    auto* tasksCounter = new UpDown(tasksField_, 0, 100, 0, this);
    tasksCounter->setObjectName(QStringLiteral("tasksCounter"));
    auto* tasksLabel = new QLabel(QStringLiteral("- Количество &задач в каждом варианте"), this);
    tasksLabel->setObjectName(QStringLiteral("tasksLabel"));
    tasksLabel->setBuddy(tasksField_);

    auto* okButton = dialog_buttons::ok(this);
    auto* cancelButton = dialog_buttons::cancel(this);

    auto* counts = new QGridLayout;
    counts->addWidget(variantsField_, 0, 0);
    counts->addWidget(variantsCounter, 0, 1);
    counts->addWidget(variantsLabel, 0, 2);
    counts->addWidget(tasksField_, 1, 0);
    counts->addWidget(tasksCounter, 1, 1);
    counts->addWidget(tasksLabel, 1, 2);
    counts->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(taskCountLabel_);
    layout->addWidget(showAnswersBox_);
    layout->addLayout(counts);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(okButton, &QPushButton::clicked, this, &GeneratorDialog::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also follows a change made from code, as a click handler does.
    onEvent(showAnswersBox_, &QCheckBox::toggled, this, [this] { takeAnswersChoice(); });
}

void GeneratorDialog::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void GeneratorDialog::prepareTasks() {
    tasks_ = task_table::build(question_bank::readQuestions(question_bank::bankPath(folder_)),
                               services_.random);
    taskCountLabel_->setText(QStringLiteral("Всего задач в тесте - ") +
                             QString::number(static_cast<qsizetype>(tasks_.size())));
}

void GeneratorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    variantsField_->setText(QStringLiteral("0"));
    tasksField_->setText(QStringLiteral("0"));
    variantsField_->setFocus();
}

void GeneratorDialog::takeAnswersChoice() {
    answersFlag_ = showAnswersBox_->isChecked();
}

// OK closes the dialog whatever the generation did.
void GeneratorDialog::okPressed() {
    // accept stands outside the wrapped call, so the early return for too few tasks does not skip
    // it.
    runHandler([this] { generateVariants(); });
    accept();
}

void GeneratorDialog::generateVariants() {
    const paper_variants::Counts counts = paper_variants::readCounts(
        cp1251::encode(variantsField_->text()), cp1251::encode(tasksField_->text()));
    if (counts.fieldEmpty) {
        services_.tone.beep(1000, 200);
    }
    const std::int64_t questions = counts.questions();
    requests_.appendEditorLine(cp1251::decode(paper_variants::questionCountLine(questions)));
    const int taskCount = static_cast<int>(tasks_.size());
    if (questions > taskCount) {
        requests_.showTooFewTasksMessage();
        return;
    }
    const std::vector<int> selection =
        paper_variants::drawSelection(questions, taskCount, services_.random);
    const std::vector<std::string> lines =
        paper_variants::lines(tasks_, selection, counts, answersFlag_);
    requests_.clearEditorText();
    for (const std::string& line : lines) {
        requests_.appendEditorLine(cp1251::decode(line));
    }
    variantsField_->setText(QStringLiteral("0"));
    tasksField_->setText(QStringLiteral("0"));
    showAnswersBox_->setChecked(false);
    requests_.showEditor();
}
