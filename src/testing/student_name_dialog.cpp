// SPDX-License-Identifier: GPL-3.0-or-later
// The student name dialog: the student types a name before the questions come.
#include "testing/student_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1251.h"
#include "core/short_string.h"
#include "system/calendar.h"
#include "testing/testing_state.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

namespace {

constexpr std::size_t kNameMax = 50;
constexpr std::size_t kDateMax = 15;
constexpr int kNameFieldColumns = 36;
const QString kNoName = QStringLiteral("Введите фамилию и имя ученика.");

}  // namespace

StudentNameDialog::StudentNameDialog(TestingState& testing, const Calendar& calendar)
    : QDialog(nullptr, looks::fixedDialogFlags()), testing_(testing), calendar_(calendar) {
    setObjectName(QStringLiteral("studentNameDialog"));
    setWindowTitle(QStringLiteral("Фамилия, имя ученика"));
    looks::applyWindowLooks(this);

    prompt_ = new QLabel(QStringLiteral("&Введите фамилю, имя и  нажмите ОК"), this);
    prompt_->setObjectName(QStringLiteral("prompt"));
    prompt_->setFont(looks::tahoma(13, true));
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("nameField"));
    nameField_->setFont(looks::tahoma(13));
    nameField_->setMinimumWidth(nameField_->fontMetrics().averageCharWidth() * kNameFieldColumns);
    prompt_->setBuddy(nameField_);
    okButton_ = dialog_buttons::ok(this, QStringLiteral("&OK"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(prompt_);
    layout->addWidget(nameField_);
    layout->addWidget(okButton_, 0, Qt::AlignHCenter);
    // As large as its prompt and field need, no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onEvent(okButton_, &QPushButton::clicked, this, [this] { acceptName(); });
}

void StudentNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    // The focus is set at each showing, since the button may have had it when the dialog was last
    // closed.
    runHandler([this] { focusNameField(); });
}

void StudentNameDialog::focusNameField() {
    nameField_->setFocus();
}

// A session without a name would stand in the journal as nobody's: the dialog stays until a
// name is typed. The spaces around it go, so that one student is not two in the journal.
void StudentNameDialog::acceptName() {
    nameField_->setFocus();
    const QString name = nameField_->text().trimmed();
    if (name.isEmpty()) {
        message_boxes::showPlainMessage(kNoName);
        nameField_->clear();
        nameField_->setFocus();
        return;
    }
    testing_.session.studentName = short_string::cut(cp1251::encode(name), kNameMax);
    nameField_->clear();
    testing_.session.sessionDate =
        short_string::cut(cp1251::encode(calendar_.todayShortDate()), kDateMax);
    accept();
}
