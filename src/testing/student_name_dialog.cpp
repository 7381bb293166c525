// The student name dialog: the student types a name before the questions come.
#include "testing/student_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1251.h"
#include "core/short_string.h"
#include "state/program_state.h"
#include "system/calendar.h"
#include "system/services.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"

namespace {

constexpr std::size_t kNameMax = 50;
constexpr std::size_t kDateMax = 15;

}  // namespace

StudentNameDialog::StudentNameDialog(ProgramState& state, Services& services)
    : QDialog(nullptr, looks::fixedDialogFlags()), state_(state), services_(services) {
    setObjectName(QStringLiteral("studentNameDialog"));
    setWindowTitle(QStringLiteral("Фамилия, имя ученика"));
    looks::applyWindowLooks(this);
    setFixedSize(364, 143);

    prompt = new QLabel(QStringLiteral("Введите фамилю, имя и  нажмите ОК"), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setFont(looks::tahoma(13, true));
    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    nameField->setFont(looks::tahoma(13));
    prompt->setBuddy(nameField);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(prompt);
    layout->addWidget(nameField);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);

    onEvent(okButton, &QPushButton::clicked, this, [this] { acceptName(); });
}

void StudentNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    runHandler([this] { focusNameField(); });
}

void StudentNameDialog::focusNameField() {
    nameField->setFocus();
}

void StudentNameDialog::acceptName() {
    nameField->setFocus();
    state_.session.studentName = short_string::cut(cp1251::encode(nameField->text()), kNameMax);
    nameField->clear();
    state_.session.sessionDate =
        short_string::cut(cp1251::encode(services_.calendar.todayShortDate()), kDateMax);
    accept();
}
