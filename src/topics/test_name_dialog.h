// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test-name dialog: names a newly saved or merged test, or writes a corrected test back
// over its stored copy. OK with an empty field for a new test keeps it open; Escape (or the
// window manager's close) leaves without naming or writing anything back.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class WorkFolder;
struct TopicsState;

class TestNameDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of the others.
    struct Requests {
        // A merged test was named: the topics window shows the list with it.
        std::function<void()> refreshTopicList = [] {};
        // A merged test was named: the main window shows it as the chosen test.
        std::function<void(const QString& name)> showChosenTest = [](const QString&) {};
        // A new test was named: the main window shows its name.
        std::function<void(const QString& name)> showTestName = [](const QString&) {};
        // A new or merged test was left unnamed: the main window shows that no test is active.
        std::function<void()> showUnnamedTest = [] {};
    };

    TestNameDialog(const WorkFolder& folder, TopicsState& topics);

    void setRequests(Requests requests);

    // The main window after a save: an empty field for a new test, the active test's name in a
    // disabled field for a correction.
    void prepareAfterSave();

    // Escape: a correction stays in danye.dat only, its stored copy is not written. A new or
    // merged test stays unnamed and no test is active any more, so that no later correction can
    // write these questions over the stored copy of the test that was active before.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void acceptName();
    // Returns false when a new test still needs its name.
    bool nameTheTest();
    void leaveUnnamed();

    QLabel* nameLabel = nullptr;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;

    const WorkFolder& folder_;
    TopicsState& topics_;
    Requests requests_;
};
