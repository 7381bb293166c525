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
    setObjectName(QStringLiteral("OKRightDlg"));
    setWindowTitle(QStringLiteral("Фамилия, имя ученика"));
    looks::applyWindowLooks(this);
    setFixedSize(364, 143);

    Label1 = new QLabel(QStringLiteral("Введите фамилю, имя и  нажмите ОК"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(looks::tahoma(13, true));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(looks::tahoma(13));
    Label1->setBuddy(Edit1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);

    onEvent(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void StudentNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    runHandler([this] { FormActivate(); });
}

void StudentNameDialog::FormActivate() {
    Edit1->setFocus();
}

void StudentNameDialog::OKBtnClick() {
    Edit1->setFocus();
    state_.session.studentName = short_string::cut(cp1251::encode(Edit1->text()), kNameMax);
    Edit1->clear();
    state_.session.sessionDate =
        short_string::cut(cp1251::encode(services_.calendar.todayShortDate()), kDateMax);
    accept();
}
