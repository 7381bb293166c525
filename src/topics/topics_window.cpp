// The topics window: choose the active test, delete tests, merge several into a new one.
#include "topics/topics_window.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1251.h"
#include "core/short_string.h"
#include "state/forms.h"
#include "state/main_window_controls.h"
#include "state/program_state.h"
#include "topics/main_window_updates.h"
#include "topics/test_name_dialog.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

TopicsWindow::TopicsWindow(ProgramState& state, Forms& forms)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      state_(state),
      forms_(forms) {
    setObjectName(QStringLiteral("FormTemy8"));
    setWindowTitle(QStringLiteral("Темы"));
    looks::applyWindowLooks(this);
    setFixedSize(692, 466);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(looks::tahoma(13));
    ListBox1->setFixedSize(635, 297);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    ListBox1->setAccessibleName(QStringLiteral("Темы"));
    ListBox1->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("\"ОК\"  Выбор темы"), this);
    Button2 = new QPushButton(QStringLiteral("Удалить"), this);
    Button3 = new QPushButton(QStringLiteral("Добавить"), this);
    Button4 = new QPushButton(QStringLiteral("Сохранить"), this);
    Button5 = new QPushButton(QStringLiteral("Выход"), this);
    auto* row = new QHBoxLayout;
    int number = 1;
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) {
        button->setObjectName(QStringLiteral("Button%1").arg(number++));
        button->setAutoDefault(false);
        row->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->addWidget(ListBox1, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addLayout(row);
    layout->addStretch();

    onEvent(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    onEvent(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    onEvent(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

void TopicsWindow::FormCreate() {
    Button1->setToolTip(looks::hintText(
        QStringLiteral("Выделите тему из списка\rщелчком левой клавиши мыши.\rНажмите на кнопку. "
                       "Тема станет активной.")));
    Button2->setToolTip(looks::hintText(QStringLiteral("Удаляется из списка\rвыделенная тема.")));
    Button3->setToolTip(looks::hintText(QStringLiteral(
        "При нажатии на кнопку \rк активной теме добавляется \rвыделенная тема в списке")));
    Button4->setToolTip(
        looks::hintText(QStringLiteral("При нажатии на кнопку\rсохраняется добавленная тема")));
    mergeInProgress_ = false;
}

void TopicsWindow::refreshList() {
    names_ = topic_list::names(state_.folder);
    ListBox1->clear();
    for (const std::string& name : names_) {
        ListBox1->addItem(cp1251::decode(name));
    }
    ListBox1->setCurrentRow(-1);
}

bool TopicsWindow::hasSelection() const {
    return !ListBox1->selectedItems().isEmpty();
}

void TopicsWindow::setMerging(bool merging) {
    for (QPushButton* button : {Button5, Button2, Button1}) {
        button->setEnabled(!merging);
    }
}

bool TopicsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        runHandler([this] { selectCurrentEntryOnFocus(); });
    }
    return QWidget::eventFilter(watched, event);
}

// The list shows its current entry as chosen when it gets the keyboard focus (the first one
// when there is none), so that entry is selected too and "ОК"  Выбор темы acts on it. A mouse
// press selects the entry it hits itself.
void TopicsWindow::selectCurrentEntryOnFocus() {
    if (ListBox1->count() == 0 || hasSelection()) {
        return;
    }
    ListBox1->setCurrentRow(ListBox1->currentRow() >= 0 ? ListBox1->currentRow() : 0);
}

void TopicsWindow::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const int row = ListBox1->row(selected.first());
    if (row >= 0 && static_cast<std::size_t>(row) < names_.size()) {
        selectedTopicName_ = short_string::cut(names_[static_cast<std::size_t>(row)], 255);
    }
}

// "ОК"  Выбор темы
void TopicsWindow::Button1Click() {
    if (!hasSelection() || selectedTopicName_.empty()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему."));
        return;
    }
    state_.activeTestName = topic_library::chooseTopic(state_.folder, selectedTopicName_);
    main_window_updates::showChosenTest(*forms_.main, state_.activeTestName);
}

// Удалить
void TopicsWindow::Button2Click() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему для удаления"));
        return;
    }
    if (!message_boxes::confirm(QStringLiteral("Вы действительно хотите удалить?"))) {
        return;
    }
    topic_library::DeletionSteps steps;
    steps.confirmActive = [] {
        message_boxes::confirmYesOnly(
            QStringLiteral("Вы удалите активную тему.\n\rДля продолжения тестирования \n\r"
                           "выбирите новую тему"));
    };
    steps.activeCleared = [this] {
        state_.activeTestName.clear();
        main_window_updates::showActiveTestDeleted(*forms_.main);
    };
    topic_library::deleteTopic(state_.folder, selectedTopicName_, state_.activeTestName, steps);
    refreshList();
}

// Добавить
void TopicsWindow::Button3Click() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не выбрали тему для добавления"));
        return;
    }
    mergeInProgress_ = true;
    topic_library::addToActive(state_.folder, selectedTopicName_);
    setMerging(true);
}

// Сохранить
void TopicsWindow::Button4Click() {
    if (!hasSelection()) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не добавили тему для сохранения"));
        return;
    }
    if (!mergeInProgress_) {
        message_boxes::showPlainMessage(QStringLiteral("Вы не нажали кнопку \"Добавить\""));
        return;
    }
    refreshList();
    state_.newTestFlag = true;
    state_.mergeFlag = true;
    mergeInProgress_ = false;
    setMerging(false);
    forms_.testName->exec();
}

// Выход
void TopicsWindow::Button5Click() {
    forms_.main->setMainWindowEnabled(true);
    hide();
}

void TopicsWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!mergeInProgress_) {
        runHandler([this] { Button5Click(); });
    }
}

void TopicsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    looks::centreOnScreen(this);
}
