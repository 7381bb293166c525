// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topics window: choose the active test, delete tests, merge several into a new one (or
// cancel the merge).

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "topics/topic_library.h"

class QListWidget;
class QPushButton;
class WorkFolder;
struct TopicsState;

class TopicsWindow : public QWidget {
    Q_OBJECT
public:
    // What the window asks of the others.
    struct Requests {
        // Opens the test-name dialog for the merged questions just saved.
        std::function<void()> nameMergedTest = [] {};
        // The main window shows the chosen test and enables what works on it.
        std::function<void(const QString& name)> showChosenTest = [](const QString&) {};
        // The main window shows that no test is active any more.
        std::function<void()> showActiveTestDeleted = [] {};
        // Выход: the main window, disabled while the topics are open, works again.
        std::function<void()> enableMainWindow = [] {};
    };

    TopicsWindow(const WorkFolder& folder, TopicsState& topics);

    void setRequests(Requests requests);

    // Runs once after creation: the buttons' hints and a clear merge-in-progress flag.
    void finishCreation();

    // Refills the list with the names of temy.dat in file order; nothing is selected after.
    void refreshList();

    bool mergeInProgress() const { return mergeInProgress_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rememberSelectedTopic();
    // "ОК"  Выбор темы: the selected test becomes the active one.
    void chooseTopic();
    // Удалить: the selected test goes, after a confirmation.
    void deleteTopic();
    // Добавить: the selected test's questions are appended to the active test's.
    void addToActiveTest();
    // Сохранить: the merged questions become a new test, named in the test-name dialog.
    void saveMergedTest();
    // Отмена: danye.dat and the window go back to how they were before the first Добавить.
    void cancelMerge();
    // Enter or a double click on an entry chooses it, as the choose button does.
    void chooseFromList();
    // The keyboard comes back to the list after the naming dialog, on the active test.
    void takeFocusOnActiveTest();
    // Выход
    void leaveTopics();

    void selectCurrentEntryOnFocus();
    bool hasSelection() const;
    // While merging only Добавить, Сохранить and Отмена can be pressed.
    void setMerging(bool merging);

    QListWidget* topicList = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* cancelMergeButton = nullptr;
    QPushButton* exitButton = nullptr;

    const WorkFolder& folder_;
    TopicsState& topics_;
    Requests requests_;
    // The list's names as stored (CP1251), so a selection compares byte for byte.
    std::vector<std::string> names_;
    std::string selectedTopicName_;
    bool mergeInProgress_ = false;
    // danye.dat before the first Добавить of the merge in progress.
    std::optional<topic_library::BankBeforeMerge> bankBeforeMerge_;
};
