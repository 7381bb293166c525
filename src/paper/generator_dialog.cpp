#include "paper/generator_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "paper/editor_window.h"
#include "paper/paper_variants.h"
#include "paper/task_table.h"
#include "paper/too_few_tasks_message.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/services.h"
#include "system/tone.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/up_down.h"

namespace {

QLineEdit* countField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(QStringLiteral("0"), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFixedWidth(50);
    return field;
}

}  // namespace

GeneratorDialog::GeneratorDialog(ProgramState& state, Services& services, Forms& forms)
    : QDialog(nullptr, looks::fixedDialogFlags()),
      state_(state),
      services_(services),
      forms_(forms) {
    setObjectName(QStringLiteral("FormRedaktor"));
    setWindowTitle(QStringLiteral("Установка параметров"));
    looks::applyWindowLooks(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(looks::tahoma(13, true));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);

    CheckBox1 = new QCheckBox(QStringLiteral("- Выводить ответы"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    Edit1 = countField("Edit1", this);
    UpDown1 = new UpDown(Edit1, 0, 100, 0, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    Label2 = new QLabel(QStringLiteral("-  Количество вариантов"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(Edit1);
    Edit2 = countField("Edit2", this);
    UpDown2 = new UpDown(Edit2, 0, 100, 0, this);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    Label3 = new QLabel(QStringLiteral("- Количество задач в каждом варианте"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setBuddy(Edit2);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* counts = new QGridLayout;
    counts->addWidget(Edit1, 0, 0);
    counts->addWidget(UpDown1, 0, 1);
    counts->addWidget(Label2, 0, 2);
    counts->addWidget(Edit2, 1, 0);
    counts->addWidget(UpDown2, 1, 1);
    counts->addWidget(Label3, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CheckBox1);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &GeneratorDialog::okPressed);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also follows a change made from code, as a click handler does.
    onEvent(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
}

void GeneratorDialog::prepareTasks() {
    tasks_ = task_table::build(question_bank::readQuestions(question_bank::bankPath(state_.folder)),
                               services_.random);
    Label1->setText(QStringLiteral("Всего задач в тесте - ") +
                    QString::number(static_cast<qsizetype>(tasks_.size())));
}

void GeneratorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    Edit1->setFocus();
}

void GeneratorDialog::CheckBox1Click() {
    answersFlag_ = CheckBox1->isChecked();
}

// OK closes the dialog whatever the generation did.
void GeneratorDialog::okPressed() {
    runHandler([this] { OKBtnClick(); });
    accept();
}

void GeneratorDialog::OKBtnClick() {
    const paper_variants::Counts counts =
        paper_variants::readCounts(cp1251::encode(Edit1->text()), cp1251::encode(Edit2->text()));
    if (counts.fieldEmpty) {
        services_.tone.beep(1000, 200);
    }
    EditorWindow& editor = *forms_.editor;
    const std::int64_t questions = counts.questions();
    editor.appendLine(cp1251::decode(paper_variants::questionCountLine(questions)));
    const int taskCount = static_cast<int>(tasks_.size());
    if (questions > taskCount) {
        forms_.tooFewTasks->exec();
        return;
    }
    const std::vector<int> selection =
        paper_variants::drawSelection(questions, taskCount, services_.random);
    const std::vector<std::string> lines =
        paper_variants::lines(tasks_, selection, counts, answersFlag_);
    editor.clearText();
    for (const std::string& line : lines) {
        editor.appendLine(cp1251::decode(line));
    }
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    CheckBox1->setChecked(false);
    editor.showEditor();
}
