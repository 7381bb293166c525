// SPDX-License-Identifier: GPL-3.0-or-later
// The topics window: choose the active test, delete tests, merge several into a new one.
#include "topics/topics_window.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/cp1251.h"
#include "core/short_string.h"
#include "core/work_folder.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"
#include "topics/topics_state.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

TopicsWindow::TopicsWindow(const WorkFolder& folder, TopicsState& topics)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      folder_(folder),
      topics_(topics) {
    setObjectName(QStringLiteral("topicsWindow"));
    setWindowTitle(QStringLiteral("Темы"));
    looks::applyWindowLooks(this);

    topicList = new QListWidget(this);
    topicList->setObjectName(QStringLiteral("topicList"));
    topicList->setFont(looks::tahoma(13));
    topicList->setSelectionMode(QAbstractItemView::SingleSelection);
    topicList->setUniformItemSizes(true);
    // At least a dozen names of some thirty letters; the list takes whatever the window grows by.
    const QFontMetrics listMetrics(topicList->font());
    topicList->setMinimumSize(listMetrics.averageCharWidth() * 30, listMetrics.lineSpacing() * 12);
    topicList->setAccessibleName(QStringLiteral("Темы"));
    topicList->installEventFilter(this);

    chooseButton = new QPushButton(QStringLiteral("\"ОК\"  &Выбор темы"), this);
    deleteButton = new QPushButton(QStringLiteral("&Удалить"), this);
    addButton = new QPushButton(QStringLiteral("&Добавить"), this);
    saveButton = new QPushButton(QStringLiteral("&Сохранить"), this);
    cancelMergeButton = new QPushButton(QStringLiteral("&Отмена"), this);
    exitButton = new QPushButton(QStringLiteral("Вы&ход"), this);
    chooseButton->setObjectName(QStringLiteral("chooseButton"));
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    addButton->setObjectName(QStringLiteral("addButton"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelMergeButton->setObjectName(QStringLiteral("cancelMergeButton"));
    cancelMergeButton->setToolTip(looks::hintText(
        QStringLiteral("Отменяет добавление тем:\rактивная тема остаётся прежней")));
    cancelMergeButton->setEnabled(false);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    auto* row = new QHBoxLayout;
    for (QPushButton* button :
         {chooseButton, deleteButton, addButton, saveButton, cancelMergeButton, exitButton}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }

    // Margins and the gap above the buttons of about two lines of text, as the window had.
    const int gap = fontMetrics().height() * 2;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->addWidget(topicList, 1);
    layout->addSpacing(gap);
    layout->addLayout(row);
    // It opens with a list of some eighty letters by twenty names.
    const QSize listRoom(listMetrics.averageCharWidth() * 85, listMetrics.lineSpacing() * 20);
    resize(minimumSizeHint() + (listRoom - topicList->minimumSize()).expandedTo(QSize(0, 0)));

    onEvent(topicList, &QListWidget::itemSelectionChanged, this,
            [this] { rememberSelectedTopic(); });
    onEvent(chooseButton, &QPushButton::clicked, this, [this] { chooseTopic(); });
    onEvent(deleteButton, &QPushButton::clicked, this, [this] { deleteTopic(); });
    onEvent(addButton, &QPushButton::clicked, this, [this] { addToActiveTest(); });
    onEvent(saveButton, &QPushButton::clicked, this, [this] { saveMergedTest(); });
    onEvent(cancelMergeButton, &QPushButton::clicked, this, [this] { cancelMerge(); });
    onEvent(topicList, &QListWidget::itemDoubleClicked, this, [this] { chooseFromList(); });
    onEvent(exitButton, &QPushButton::clicked, this, [this] { leaveTopics(); });
}

// Until this is called the requests are functions that do nothing, so the handlers can call them
// without a check.
void TopicsWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void TopicsWindow::finishCreation() {
    chooseButton->setToolTip(looks::hintText(
        QStringLiteral("Выделите тему из списка\rщелчком левой клавиши мыши.\rНажмите на кнопку. "
                       "Тема станет активной.")));
    deleteButton->setToolTip(
        looks::hintText(QStringLiteral("Удаляется из списка\rвыделенная тема.")));
    addButton->setToolTip(looks::hintText(QStringLiteral(
        "При нажатии на кнопку \rк активной теме добавляется \rвыделенная тема в списке")));
    saveButton->setToolTip(
        looks::hintText(QStringLiteral("При нажатии на кнопку\rсохраняется добавленная тема")));
    mergeInProgress_ = false;
}

void TopicsWindow::refreshList() {
    // Read before the list is cleared: if temy.dat is missing, the error leaves the old names and
    // rows in place. Row i of the list must stay entry i of names_, as rememberSelectedTopic
    // relies on it.
    names_ = topic_list::names(folder_);
    topicList->clear();
    for (const std::string& name : names_) {
        topicList->addItem(cp1251::decode(name));
    }
    topicList->setCurrentRow(-1);
}

// Asks for the selection, not the current row: an entry can be current without being selected.
bool TopicsWindow::hasSelection() const {
    return !topicList->selectedItems().isEmpty();
}

void TopicsWindow::setMerging(bool merging) {
    for (QPushButton* button : {exitButton, deleteButton, chooseButton}) {
        button->setEnabled(!merging);
    }
    cancelMergeButton->setEnabled(merging);
}

bool TopicsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == topicList && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        runHandler([this] { selectCurrentEntryOnFocus(); });
    }
    if (watched == topicList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            runHandler([this] { chooseFromList(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// While merging, choosing is off for the list as for its button.
void TopicsWindow::chooseFromList() {
    if (!mergeInProgress_) {
        chooseTopic();
    }
}

// The list shows its current entry as chosen when it gets the keyboard focus (the first one
// when there is none), so that entry is selected too and "ОК"  Выбор темы acts on it. A mouse
// press selects the entry it hits itself.
void TopicsWindow::selectCurrentEntryOnFocus() {
    if (topicList->count() == 0 || hasSelection()) {
        return;
    }
    // In single selection mode setCurrentRow also selects the row, even one that is current
    // already. With no current row (-1) the first entry is taken.
    topicList->setCurrentRow(topicList->currentRow() >= 0 ? topicList->currentRow() : 0);
}

// An empty selection leaves the last name in place, so the handlers must ask hasSelection before
// they use it. Only the name is kept, not the row: among records with equal names, choosing and
// adding take the last one and deleting takes the first.
void TopicsWindow::rememberSelectedTopic() {
    const QList<QListWidgetItem*> selected = topicList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const int row = topicList->row(selected.first());
    if (row >= 0 && static_cast<std::size_t>(row) < names_.size()) {
        // Taken from names_ by row rather than from the item's text, which has been decoded from
        // CP1251. The limit of 255 is the one the active name is cut to, so deletion can compare
        // the two.
        selectedTopicName_ = short_string::cut(names_[static_cast<std::size_t>(row)], 255);
    }
}

void TopicsWindow::chooseTopic() {
    if (!hasSelection() || selectedTopicName_.empty()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему."));
        return;
    }
    // If the topic file is missing this throws before the assignment, so the active name in memory
    // stays in step with the files.
    topics_.activeTestName = topic_library::chooseTopic(folder_, selectedTopicName_);
    requests_.showChosenTest(cp1251::decode(topics_.activeTestName));
}

void TopicsWindow::deleteTopic() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему для удаления"));
        return;
    }
    if (!message_boxes::confirm(QStringLiteral("Вы действительно хотите удалить?"))) {
        return;
    }
    // The library calls these steps back in the middle of the deletion, and only when the selected
    // test is the active one. They run before deleteTopic returns, so capturing this is enough.
    topic_library::DeletionSteps steps;
    steps.confirmActive = [] {
        message_boxes::confirmYesOnly(
            QStringLiteral("Вы удалите активную тему.\n\rДля продолжения тестирования \n\r"
                           "выбирите новую тему"));
    };
    steps.activeCleared = [this] {
        topics_.activeTestName.clear();
        requests_.showActiveTestDeleted();
    };
    // The active name goes in by reference and activeCleared empties it during the call. The
    // library therefore has to compare it with the deleted name before running that step.
    topic_library::deleteTopic(folder_, selectedTopicName_, topics_.activeTestName, steps);
    refreshList();
}

void TopicsWindow::addToActiveTest() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему для добавления"));
        return;
    }
    mergeInProgress_ = true;
    if (!bankBeforeMerge_) {
        bankBeforeMerge_ = topic_library::bankBeforeMerge(folder_);
    }
    topic_library::addToActive(folder_, selectedTopicName_);
    setMerging(true);
}

void TopicsWindow::saveMergedTest() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не добавили тему для сохранения"));
        return;
    }
    if (!mergeInProgress_) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не нажали кнопку \"Добавить\""));
        return;
    }
    refreshList();
    topics_.newTestFlag = true;
    topics_.mergeFlag = true;
    mergeInProgress_ = false;
    bankBeforeMerge_.reset();
    setMerging(false);
    requests_.nameMergedTest();
    takeFocusOnActiveTest();
}

void TopicsWindow::cancelMerge() {
    if (bankBeforeMerge_) {
        topic_library::cancelMerge(folder_, *bankBeforeMerge_);
    }
    bankBeforeMerge_.reset();
    mergeInProgress_ = false;
    setMerging(false);
}

void TopicsWindow::takeFocusOnActiveTest() {
    for (std::size_t row = names_.size(); row-- > 0;) {
        if (names_[row] == topics_.activeTestName) {
            topicList->setCurrentRow(static_cast<int>(row));
            break;
        }
    }
    activateWindow();
    topicList->setFocus(Qt::OtherFocusReason);
}

void TopicsWindow::leaveTopics() {
    // Enabled before hiding, so there is no moment when this window is gone and the main one is
    // still disabled.
    requests_.enableMainWindow();
    hide();
}

void TopicsWindow::closeEvent(QCloseEvent* event) {
    // The close itself is always refused; leaving only hides the window. During a merge a close
    // request does nothing, in line with the disabled exit button.
    event->ignore();
    if (!mergeInProgress_) {
        runHandler([this] { leaveTopics(); });
    }
}

void TopicsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on every show event, so a place the user moved the window to is not kept when it is
    // shown again.
    looks::centreOnScreen(this);
}
