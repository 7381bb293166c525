#include "password/password_change_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "password/current_password_message.h"
#include "password/password_change.h"
#include "password/password_mismatch_message.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/services.h"
#include "system/tone.h"
#include "widgets/looks.h"

namespace {

QLineEdit* maskedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shows *
    return edit;
}

QLabel* labelFor(const QString& name, const QString& text, QLineEdit* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(looks::tahoma(11, true));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

PasswordChangeDialog::PasswordChangeDialog(ProgramState& state, Services& services, Forms& forms)
    : GuardDialog(QStringLiteral("Смена пароля"), QStringLiteral("Введите новый пароль:")),
      state_(state),
      services_(services),
      forms_(forms) {
    setObjectName(QStringLiteral("PasswordDlg2"));
    Edit1 = maskedEdit(QStringLiteral("Edit1"), this);
    Label2 =
        labelFor(QStringLiteral("Label2"), QStringLiteral("Введите текущий пароль:"), Edit1, this);
    Edit2 = maskedEdit(QStringLiteral("Edit2"), this);
    Label3 = labelFor(QStringLiteral("Label3"), QStringLiteral("Введите пароль для подтверждения:"),
                      Edit2, this);

    // The base lays out the new-password label and field above the buttons.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(0, Label2);
    column->insertWidget(1, Edit1);
    const int afterNewPassword = column->indexOf(Password) + 1;
    column->insertWidget(afterNewPassword, Label3);
    column->insertWidget(afterNewPassword + 1, Edit2);
    setTabOrder(Edit1, Password);
    setTabOrder(Password, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void PasswordChangeDialog::OKBtnClick() {
    const auto outcome =
        password_change::change(state_.folder, Edit1->text(), Password->text(), Edit2->text());
    if (outcome.confirmationDiffers) {
        services_.tone.beep(1000, 200);
        forms_.mismatchMessage->exec();
    }
    if (outcome.currentWrong) {
        services_.tone.beep(1000, 200);
        forms_.currentPasswordMessage->exec();
    }
}

void PasswordChangeDialog::showEvent(QShowEvent* event) {
    GuardDialog::showEvent(event);
    Edit1->setFocus();
}

void PasswordChangeDialog::hideEvent(QHideEvent* event) {
    for (QLineEdit* field : {Edit1, Password, Edit2}) {
        emptyPasswordField(field);
    }
    GuardDialog::hideEvent(event);
}
