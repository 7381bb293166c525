// SPDX-License-Identifier: GPL-3.0-or-later
// The test-name dialog: names a newly saved or merged test, or writes a corrected test back.
#include "topics/test_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "topics/active_test.h"
#include "topics/topic_library.h"
#include "topics/topics_state.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

TestNameDialog::TestNameDialog(const WorkFolder& folder, TopicsState& topics)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::CustomizeWindowHint),
      folder_(folder),
      topics_(topics) {
    setObjectName(QStringLiteral("testNameDialog"));
    setWindowTitle(QStringLiteral("Имя теста"));
    looks::applyWindowLooks(this);

    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    // Room for about forty letters of a name; the field takes any width the dialog grows by.
    nameField->setMinimumWidth(nameField->fontMetrics().averageCharWidth() * 40);
    nameLabel = new QLabel(QStringLiteral("&Имя теста:"), this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setBuddy(nameField);
    okButton = dialog_buttons::ok(this);

    auto* layout = new QVBoxLayout(this);
    auto* field = new QHBoxLayout;
    field->addWidget(nameLabel);
    field->addWidget(nameField);
    layout->addLayout(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(okButton, &QPushButton::clicked, this, &TestNameDialog::acceptName);
}

void TestNameDialog::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void TestNameDialog::prepareAfterSave() {
    nameField->clear();
    if (topics_.newTestFlag) {
        nameField->setEnabled(true);
    } else {
        nameField->setText(cp1251::decode(topics_.activeTestName));
        nameField->setEnabled(false);
    }
}

void TestNameDialog::acceptName() {
    bool named = true;
    runHandler([this, &named] { named = nameTheTest(); });
    if (named) {
        accept();  // also after an error: the error box has told what went wrong
    }
}

bool TestNameDialog::nameTheTest() {
    if (topics_.newTestFlag) {
        if (nameField->text().isEmpty()) {
            message_boxes::showPlainMessage(QStringLiteral("ВВедите имя темы"));
            nameField->setFocus();
            return false;
        }
        topics_.activeTestName =
            topic_library::enterNewTopic(folder_, cp1251::encode(nameField->text()));
        const QString name = cp1251::decode(topics_.activeTestName);
        if (topics_.mergeFlag) {
            requests_.showChosenTest(name);
        } else {
            requests_.showTestName(name);
        }
    } else {
        topic_library::writeBackCorrection(folder_, topics_.activeTestName);
        nameField->setEnabled(true);
    }
    if (topics_.mergeFlag) {
        requests_.refreshTopicList();
        topics_.mergeFlag = false;
    }
    return true;
}

void TestNameDialog::reject() {
    runHandler([this] { leaveUnnamed(); });
    QDialog::reject();  // also after an error: the error box has told what went wrong
}

void TestNameDialog::leaveUnnamed() {
    topics_.mergeFlag = false;
    nameField->setEnabled(true);
    if (!topics_.newTestFlag) {
        return;  // the corrected questions stay in danye.dat under the active name
    }
    // The name goes before fat.dat is written, so Корректировать is off even if that fails.
    topics_.activeTestName.clear();
    requests_.showUnnamedTest();
    active_test::clear(folder_);
}

void TestNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    if (topics_.newTestFlag) {
        nameField->setEnabled(true);
        nameField->setFocus();
    }
}
