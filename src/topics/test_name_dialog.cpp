// The test-name dialog: names a newly saved or merged test, or writes a corrected test back.
#include "topics/test_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1251.h"
#include "state/forms.h"
#include "state/main_window_controls.h"
#include "state/program_state.h"
#include "topics/active_test.h"
#include "topics/main_window_updates.h"
#include "topics/topic_library.h"
#include "topics/topics_window.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

TestNameDialog::TestNameDialog(ProgramState& state, Forms& forms)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::CustomizeWindowHint),
      state_(state),
      forms_(forms) {
    setObjectName(QStringLiteral("OkNameTestDlg"));
    setWindowTitle(QStringLiteral("Имя теста"));
    looks::applyWindowLooks(this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(353);
    nameLabel = new QLabel(QStringLiteral("Имя теста:"), this);
    nameLabel->setBuddy(Edit1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    auto* field = new QHBoxLayout;
    field->addWidget(nameLabel);
    field->addWidget(Edit1);
    layout->addLayout(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TestNameDialog::OKBtnClick);
}

void TestNameDialog::prepareAfterSave() {
    Edit1->clear();
    if (state_.newTestFlag) {
        Edit1->setEnabled(true);
    } else {
        Edit1->setText(cp1251::decode(state_.activeTestName));
        Edit1->setEnabled(false);
    }
}

void TestNameDialog::OKBtnClick() {
    bool named = true;
    runHandler([this, &named] { named = nameTheTest(); });
    if (named) {
        accept();  // also after an error: the error box has told what went wrong
    }
}

bool TestNameDialog::nameTheTest() {
    if (state_.newTestFlag) {
        if (Edit1->text().isEmpty()) {
            message_boxes::showPlainMessage(QStringLiteral("ВВедите имя темы"));
            Edit1->setFocus();
            return false;
        }
        state_.activeTestName =
            topic_library::enterNewTopic(state_.folder, cp1251::encode(Edit1->text()));
        if (state_.mergeFlag) {
            main_window_updates::showChosenTest(*forms_.main, state_.activeTestName);
        } else {
            const QString name = cp1251::decode(state_.activeTestName);
            forms_.main->setTopicLabel(name);
            forms_.main->setTitle(name);
        }
    } else {
        topic_library::writeBackCorrection(state_.folder, state_.activeTestName);
        Edit1->setEnabled(true);
    }
    if (state_.mergeFlag) {
        forms_.topics->refreshList();
        state_.mergeFlag = false;
    }
    return true;
}

void TestNameDialog::reject() {
    runHandler([this] { leaveUnnamed(); });
    QDialog::reject();  // also after an error: the error box has told what went wrong
}

void TestNameDialog::leaveUnnamed() {
    state_.mergeFlag = false;
    Edit1->setEnabled(true);
    if (!state_.newTestFlag) {
        return;  // the corrected questions stay in danye.dat under the active name
    }
    // The name goes before fat.dat is written, so Корректировать is off even if that fails.
    state_.activeTestName.clear();
    main_window_updates::showUnnamedTest(*forms_.main);
    active_test::clear(state_.folder);
}

void TestNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    if (state_.newTestFlag) {
        Edit1->setEnabled(true);
        Edit1->setFocus();
    }
}
