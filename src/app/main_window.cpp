#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "core/cp1251.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "password/password_store.h"
#include "password/typed_password.h"
#include "results/journal_window.h"
#include "results/statistics_window.h"
#include "settings/settings_dialog.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "testing/testing_window.h"
#include "topics/active_test.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/panel_button.h"

namespace {

using Button = MainWindowControls::Button;

constexpr int kHintMilliseconds = 8000;

const QString kNoQuestionsMessage = QStringLiteral(
    "Нет вопросов теста. Нажмите Ок.\n\rЩелчок по кнопке \"Создать\" Наберите текст теста");

// Shows a window that is not modal, or brings it to the front when it is already open.
void showBeside(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

MainWindow::MainWindow(ProgramState& state, Services& services, Forms& forms)
    : state_(state), services_(services), forms_(forms) {
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    connectHandlers();
}

void MainWindow::buildLayout() {
    looks::applyWindowLooks(this);
    resize(1014, 704);

    struct Caption {
        int designNumber;  // the panel's design name is Panel<designNumber>
        const char16_t* text;
        const char16_t* hint;
    };
    const Caption captions[] = {
        {1, u"Создать", u"При нажатие на кнопку можно создать новый тест."},
        {2, u"Корректировать ", u"Можно добавлять, изменять текст, рисунки"},
        {3, u"Сохранить", nullptr},
        {4, u"Пароль", u"Создание, изменение пароля"},
        {6, u"Темы", nullptr},
        {5, u"Журнал", nullptr},
        {7, u"Тестировать", u"Начать тестировать"},
        {8, u"О программе", nullptr},
        {10, u"Статистика", nullptr},
        {11, u"Настройка", nullptr},
        {9, u"Генератор", u"Создается тест с выводом на печать."},
        {12, u"Справка", nullptr},
        {13, u" Выход", nullptr},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* panel = new PanelButton(QString::fromUtf16(captions[i].text), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(captions[i].designNumber));
        panel->setFixedHeight(25);
        if (captions[i].hint) {
            panel->setToolTip(looks::hintText(QString::fromUtf16(captions[i].hint)));
        }
        panel->setToolTipDuration(kHintMilliseconds);
        row->addWidget(panel);
        buttons_[i] = panel;
    }
    Panel1 = buttons_[0];
    Panel2 = buttons_[1];
    Panel3 = buttons_[2];
    Panel4 = buttons_[3];
    Panel6 = buttons_[4];
    Panel5 = buttons_[5];
    Panel7 = buttons_[6];
    Panel8 = buttons_[7];
    Panel10 = buttons_[8];
    Panel11 = buttons_[9];
    Panel9 = buttons_[10];
    Panel12 = buttons_[11];
    Panel13 = buttons_[12];
    Panel3->setEnabled(false);
    Panel11->setEnabled(false);

    Label1 = new QLabel(QStringLiteral("Тема:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(looks::tahoma(13, true));
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(looks::tahoma(13, true));
    Label2->setAccessibleName(QStringLiteral("Тема"));
    auto* topicRow = new QHBoxLayout;
    topicRow->addWidget(Label1);
    topicRow->addWidget(Label2, 1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Raised);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(looks::tahoma(16));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedSize(985, 518);
    Memo1->setAccessibleName(QStringLiteral("Текст теста"));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addLayout(topicRow);
    layout->addWidget(Bevel1);
    layout->addWidget(Memo1, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void MainWindow::connectHandlers() {
    onEvent(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    onEvent(Panel2, &QPushButton::clicked, this, [this] { Panel2Click(); });
    onEvent(Panel3, &QPushButton::clicked, this, [this] { Panel3Click(); });
    onEvent(Panel4, &QPushButton::clicked, this, [this] { Panel4Click(); });
    onEvent(Panel5, &QPushButton::clicked, this, [this] { Panel5Click(); });
    onEvent(Panel6, &QPushButton::clicked, this, [this] { Panel6Click(); });
    onEvent(Panel7, &QPushButton::clicked, this, [this] { Panel7Click(); });
    onEvent(Panel8, &QPushButton::clicked, this, [this] { Panel8Click(); });
    onEvent(Panel9, &QPushButton::clicked, this, [this] { Panel9Click(); });
    onEvent(Panel10, &QPushButton::clicked, this, [this] { Panel10Click(); });
    onEvent(Panel11, &QPushButton::clicked, this, [this] { Panel11Click(); });
    onEvent(Panel12, &QPushButton::clicked, this, [this] { Panel12Click(); });
    onEvent(Panel13, &QPushButton::clicked, this, [this] { Panel13Click(); });
}

void MainWindow::FormCreate() {
    QPalette hintPalette = QToolTip::palette();
    hintPalette.setColor(QPalette::ToolTipBase, QGuiApplication::palette().color(QPalette::Base));
    QToolTip::setPalette(hintPalette);
    Panel11->setToolTip(looks::hintText(
        QStringLiteral("Количество вопросов.\rКритерии отметки.\rВремя тестирования.")));
    Panel6->setToolTip(looks::hintText(
        QStringLiteral("Выбор темы для тестирования.\rУдаление, объединение тем.")));
    Panel10->setToolTip(looks::hintText(QStringLiteral(
        "Количество (в %) учащихся,\rверно  ответивших  на\rпредложенный  вопрос.")));

    state_.questionCount = question_bank::countQuestions(question_bank::bankPath(state_.folder));
    if (!question_bank::isUsable(state_.questionCount)) {
        showErrorBox(kNoQuestionsMessage);
    }
    password_store::readStoredPassword(state_.folder);
    const bool usable = question_bank::isUsable(state_.questionCount);
    for (Button which : {Button::Testing, Button::Settings, Button::Correct, Button::Generator}) {
        setButtonEnabled(which, usable);
    }
    state_.activeTestName = active_test::readName(state_.folder);
    setButtonEnabled(Button::Correct, usable && hasActiveTest());
    showActiveTestName();
}

PanelButton* MainWindow::button(Button which) const {
    return buttons_[static_cast<std::size_t>(which)];
}

void MainWindow::setButtonEnabled(Button which, bool enabled) {
    button(which)->setEnabled(enabled);
}

void MainWindow::setTopicLabel(const QString& text) {
    Label2->setText(text);
}

void MainWindow::setTitle(const QString& text) {
    setWindowTitle(text);
}

void MainWindow::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

void MainWindow::clearAndDisableText() {
    Memo1->clear();
    Memo1->setEnabled(false);
}

void MainWindow::showActiveTestName() {
    const QString name = cp1251::decode(state_.activeTestName);
    setTopicLabel(name);
    setTitle(name);
}

bool MainWindow::hasActiveTest() const {
    return !state_.activeTestName.empty();
}

bool MainWindow::inEditMode() const {
    return Memo1->isEnabled() && Panel3->isEnabled();
}

bool MainWindow::editGuardAccepts() {
    // The typed password lives no longer than this check.
    const TypedPassword::WipeAtScopeEnd wipeTypedPassword(state_.typedPassword);
    const auto stored = password_store::readStoredPassword(state_.folder);
    forms_.editGuard->exec();
    return state_.editGuardAccepted && password_store::verify(stored, state_.typedPassword);
}

void MainWindow::enterEditMode() {
    for (PanelButton* panel : buttons_) {
        panel->setEnabled(panel == Panel3);
    }
    Memo1->setEnabled(true);
    Memo1->document()->setModified(false);
    Memo1->setFocus();
}

void MainWindow::leaveEditMode(bool usableTest) {
    Memo1->clear();
    Memo1->setEnabled(false);
    Panel3->setEnabled(false);
    for (Button which : {Button::Create, Button::Password, Button::Exit, Button::Journal,
                         Button::Topics, Button::About, Button::Statistics, Button::Help}) {
        setButtonEnabled(which, true);
    }
    // Only a named test can be corrected: its stored copy is what a correction writes over.
    setButtonEnabled(Button::Correct, hasActiveTest());
    for (Button which : {Button::Testing, Button::Settings, Button::Generator}) {
        setButtonEnabled(which, usableTest);
    }
}

// Создать
void MainWindow::Panel1Click() {
    Memo1->clear();
    if (!editGuardAccepts()) {
        return;
    }
    state_.newTestFlag = true;
    setTopicLabel(QString());
    setTitle(QString());
    enterEditMode();
}

// Корректировать
void MainWindow::Panel2Click() {
    if (!editGuardAccepts()) {
        return;
    }
    state_.newTestFlag = false;
    Memo1->setEnabled(true);
    Memo1->clear();
    Memo1->setPlainText(test_text::load(state_.folder).join(QLatin1Char('\n')));
    enterEditMode();
}

// Сохранить: a faulty text writes nothing and stays in edit mode for mending.
void MainWindow::Panel3Click() {
    const auto outcome =
        test_text::save(state_.folder, test_text::splitLines(Memo1->toPlainText()));
    if (outcome.fault) {
        showErrorBox(test_text::faultMessage(*outcome.fault));
        return;
    }
    if (outcome.emptyText) {
        // Nothing was written: the window returns to the active test as it was.
        message_boxes::showInformation(test_text::kEmptyTextMessage);
        leaveEditMode(question_bank::isUsable(
            question_bank::countQuestions(question_bank::bankPath(state_.folder))));
        showActiveTestName();
        return;
    }
    const QString altered = test_text::alteredLinesMessage(outcome.alteredLines);
    if (!altered.isEmpty()) {
        message_boxes::showInformation(altered);
    }
    leaveEditMode(outcome.pastFirstBlock);
    showTestNameDialog();
}

// Names the saved test: a new one gets an empty field, a correction keeps the active name.
void MainWindow::showTestNameDialog() {
    forms_.testName->prepareAfterSave();
    forms_.testName->exec();
    setButtonEnabled(Button::Correct, hasActiveTest());
}

// Пароль
void MainWindow::Panel4Click() {
    forms_.passwordChange->exec();
}

// Журнал: a missing journal file ends the handler before the window is shown.
void MainWindow::Panel5Click() {
    forms_.journal->fill();
    forms_.journal->exec();
}

// Темы
void MainWindow::Panel6Click() {
    // The list is read first, so a missing temy.dat leaves this window enabled.
    forms_.topics->refreshList();
    setMainWindowEnabled(false);
    forms_.topicsGuard->exec();
}

// Тестировать: the testing window is not modal, so the main window stays usable.
void MainWindow::Panel7Click() {
    forms_.testing->setWindowTitle(cp1251::decode(state_.activeTestName));
    forms_.testing->show();
    forms_.testing->raise();
    forms_.testing->activateWindow();
}

// О программе
void MainWindow::Panel8Click() {
    showBeside(forms_.about);
}

// Генератор: a fresh task table, then the guard in front of the parameters dialog.
void MainWindow::Panel9Click() {
    forms_.generatorParameters->prepareTasks();
    forms_.generatorGuard->exec();
}

// Статистика: the figures appear when the window's own Статистика is pressed.
void MainWindow::Panel10Click() {
    forms_.statistics->prepareForShowing();
    forms_.statistics->exec();
}

// Настройка
void MainWindow::Panel11Click() {
    forms_.settings->openFromMainWindow();
}

// Справка
void MainWindow::Panel12Click() {
    showBeside(forms_.help);
}

// Выход
void MainWindow::Panel13Click() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayDiscardTyping()) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

// Typing that no save has taken yet is saved, dropped or kept, as the teacher says.
bool MainWindow::mayDiscardTyping() {
    if (!inEditMode() || !Memo1->document()->isModified()) {
        return true;
    }
    switch (message_boxes::askAboutUnsaved(
        QStringLiteral("Текст теста не сохранён. Сохранить его перед выходом?"))) {
        case message_boxes::UnsavedChoice::Save:
            runHandler([this] { Panel3Click(); });
            return !inEditMode();
        case message_boxes::UnsavedChoice::Discard:
            return true;
        case message_boxes::UnsavedChoice::Cancel:
            break;
    }
    return false;
}
