// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "core/cp1251.h"
#include "core/work_folder.h"
#include "password/edit_guard_state.h"
#include "password/password_store.h"
#include "password/typed_password.h"
#include "topics/active_test.h"
#include "topics/topics_state.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/panel_button.h"

namespace {

using Button = MainWindow::Button;

// The buttons that work on the active test.
constexpr Button kTestButtons[] = {Button::Correct,  Button::Password, Button::Journal,
                                   Button::Testing,  Button::About,    Button::Statistics,
                                   Button::Settings, Button::Generator};

// Each caption carries its own accelerator letter, unique in the window.
struct Caption {
    const char* objectName;
    const char16_t* text;
    const char16_t* hint;
};

// In the order of MainWindow::Button.
constexpr Caption kCaptions[] = {
    {"createButton", u"&Создать", u"При нажатие на кнопку можно создать новый тест."},
    {"correctButton", u"&Корректировать ", u"Можно добавлять, изменять текст, рисунки"},
    {"saveButton", u"Со&хранить", nullptr},
    {"passwordButton", u"&Пароль", u"Создание, изменение пароля"},
    {"topicsButton", u"Те&мы", nullptr},
    {"journalButton", u"&Журнал", nullptr},
    {"testingButton", u"&Тестировать", u"Начать тестировать"},
    {"aboutButton", u"&О программе", nullptr},
    {"statisticsButton", u"Ст&атистика", nullptr},
    {"settingsButton", u"&Настройка", nullptr},
    {"generatorButton", u"&Генератор", u"Создается тест с выводом на печать."},
    {"classButton", u"К&ласс", u"Один тест на все компьютеры класса через общую папку."},
    {"helpButton", u"Сп&равка", nullptr},
    {"exitButton", u" &Выход", nullptr},
};

// Tooltips on the panel buttons stay up for 8 seconds.
constexpr int kHintMilliseconds = 8000;
constexpr int kPanelHeight = 25;
const QSize kStartSize(1014, 704);
constexpr int kTextMinColumns = 40;
constexpr int kTextMinLines = 10;

const QString kOpenFunctionsNotice = QStringLiteral(
    "Пароль не задан. Пока он не задан кнопкой \"Пароль\", ученики во время тестирования "
    "могут открыть любую функцию учителя: верные ответы, журнал оценок, изменение теста.");

const QString kNoQuestionsMessage = QStringLiteral(
    "Нет вопросов теста. Нажмите Ок.\n\rЩелчок по кнопке \"Создать\" Наберите текст теста");

}  // namespace

// The window keeps references to the folder and to both states, so these have to outlive it. The
// layout comes before the handlers because the button pointers are null until buildLayout has
// filled them.
MainWindow::MainWindow(const WorkFolder& folder, TopicsState& topics, EditGuardState& editGuard)
    : folder_(folder), topics_(topics), editGuard_(editGuard) {
    setObjectName(QStringLiteral("mainWindow"));
    buildLayout();
    connectHandlers();
}

// The whole set is replaced at once, and a callback the caller did not assign keeps its do-nothing
// default. The button handlers look into requests_ when pressed, so this may be called after the
// constructor has connected them.
void MainWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void MainWindow::buildLayout() {
    looks::applyWindowLooks(this);

    // The panels shrink to their captions, so that the row fits a small screen.
    auto* row = new PanelRow(this);
    row->setObjectName(QStringLiteral("panelRow"));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const QString caption = QString::fromUtf16(kCaptions[i].text);
        auto* panel = row->addButton(caption);
        panel->setObjectName(QLatin1String(kCaptions[i].objectName));
        panel->setAccessibleName(QString(caption).remove(QLatin1Char('&')).trimmed());
        panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (kCaptions[i].hint) {
            panel->setToolTip(looks::hintText(QString::fromUtf16(kCaptions[i].hint)));
        }
        panel->setToolTipDuration(kHintMilliseconds);
        buttons_[i] = panel;
    }
    // The panels keep their height of 25 unless a larger font needs more.
    for (PanelButton* panel : buttons_) {
        panel->setFixedHeight(std::max(kPanelHeight, panel->sizeHint().height()));
    }
    createButton = buttons_[0];
    correctButton = buttons_[1];
    saveButton = buttons_[2];
    passwordButton = buttons_[3];
    topicsButton = buttons_[4];
    journalButton = buttons_[5];
    testingButton = buttons_[6];
    aboutButton = buttons_[7];
    statisticsButton = buttons_[8];
    settingsButton = buttons_[9];
    generatorButton = buttons_[10];
    classButton = buttons_[11];
    helpButton = buttons_[12];
    exitButton = buttons_[13];

    topicCaption = new QLabel(QStringLiteral("Тема:"), this);
    topicCaption->setObjectName(QStringLiteral("topicCaption"));
    topicCaption->setFont(looks::tahoma(13, true));
    looks::setAlertColour(topicCaption);
    topicLabel = new QLabel(this);
    topicLabel->setObjectName(QStringLiteral("topicLabel"));
    topicLabel->setFont(looks::tahoma(13, true));
    topicLabel->setAccessibleName(QStringLiteral("Тема"));

    importButton = new QPushButton(QStringLiteral("&Импорт…"), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    importButton->setAccessibleName(QStringLiteral("Импорт теста из файла"));
    importButton->setToolTip(QStringLiteral("Вопросы из файла Aiken или GIFT в текст теста"));
    importButton->setAutoDefault(true);
    importButton->setEnabled(false);
    exportButton = new QPushButton(QStringLiteral("&Экспорт…"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setAccessibleName(QStringLiteral("Экспорт теста в файл"));
    exportButton->setToolTip(QStringLiteral("Активный тест в файл Aiken или GIFT"));
    exportButton->setAutoDefault(true);
    exportButton->setEnabled(false);
    pressable_.fill(true);
    setButtonEnabled(Button::Save, false);
    setButtonEnabled(Button::Settings, false);

    auto* topicRow = new QHBoxLayout;
    topicRow->addWidget(topicCaption);
    topicRow->addWidget(topicLabel, 1);
    topicRow->addWidget(importButton);
    topicRow->addWidget(exportButton);

    separatorLine = new QFrame(this);
    separatorLine->setObjectName(QStringLiteral("separatorLine"));
    separatorLine->setFrameShape(QFrame::HLine);
    separatorLine->setFrameShadow(QFrame::Raised);

    testText = new QPlainTextEdit(this);
    testText->setObjectName(QStringLiteral("testText"));
    testText->setFont(looks::tahoma(16));
    testText->setLineWrapMode(QPlainTextEdit::NoWrap);
    testText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    testText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    testText->setAccessibleName(QStringLiteral("Текст теста"));
    // The field takes what the window grows by; at its smallest it shows a few whole lines.
    const QFontMetrics textMetrics(testText->font());
    testText->setMinimumSize(textMetrics.averageCharWidth() * kTextMinColumns,
                             textMetrics.lineSpacing() * kTextMinLines);
    testText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette textPalette = testText->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    testText->setPalette(textPalette);
    testText->setEnabled(false);
    testText->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(row);
    layout->addSpacing(12);
    layout->addLayout(topicRow);
    layout->addWidget(separatorLine);
    layout->addWidget(testText, 1);

    // The size it had, where the screen leaves room for it.
    looks::resizeWithinScreen(this, kStartSize);
}

void MainWindow::connectHandlers() {
    onEvent(createButton, &QPushButton::clicked, this, [this] { createTest(); });
    onEvent(correctButton, &QPushButton::clicked, this, [this] { correctTest(); });
    onEvent(saveButton, &QPushButton::clicked, this, [this] { saveTest(); });
    onEvent(passwordButton, &QPushButton::clicked, this, [this] { changePassword(); });
    onEvent(journalButton, &QPushButton::clicked, this, [this] { showJournal(); });
    onEvent(topicsButton, &QPushButton::clicked, this, [this] { showTopics(); });
    onEvent(testingButton, &QPushButton::clicked, this, [this] { showTestingWindow(); });
    onEvent(aboutButton, &QPushButton::clicked, this, [this] { showAboutWindow(); });
    onEvent(generatorButton, &QPushButton::clicked, this, [this] { showGenerator(); });
    onEvent(statisticsButton, &QPushButton::clicked, this, [this] { showStatistics(); });
    onEvent(settingsButton, &QPushButton::clicked, this, [this] { showSettings(); });
    onEvent(classButton, &QPushButton::clicked, this, [this] { showClass(); });
    onEvent(helpButton, &QPushButton::clicked, this, [this] { showHelpWindow(); });
    onEvent(exitButton, &QPushButton::clicked, this, [this] { exitProgram(); });
    onEvent(importButton, &QPushButton::clicked, this, [this] { requests_.importTest(testText); });
    onEvent(exportButton, &QPushButton::clicked, this, [this] { requests_.exportTest(); });
}

// Sets the buttons from what the work folder holds. An unusable question bank brings up a message
// but does not stop the start, so a teacher can still create the first test.
void MainWindow::readStartFiles() {
    looks::applyHintLooks();
    // These three buttons have a null hint in the captions table and get their tooltips here.
    settingsButton->setToolTip(looks::hintText(
        QStringLiteral("Количество вопросов.\rКритерии отметки.\rВремя тестирования.")));
    topicsButton->setToolTip(looks::hintText(
        QStringLiteral("Выбор темы для тестирования.\rУдаление, объединение тем.")));
    statisticsButton->setToolTip(looks::hintText(QStringLiteral(
        "Количество (в %) учащихся,\rверно  ответивших  на\rпредложенный  вопрос.")));

    const int questionCount = question_bank::countQuestions(question_bank::bankPath(folder_));
    if (!question_bank::isUsable(questionCount)) {
        showErrorBox(kNoQuestionsMessage);
    }
    password_store::readStoredPassword(folder_);
    const bool usable = question_bank::isUsable(questionCount);
    for (Button which : {Button::Testing, Button::Settings, Button::Correct, Button::Generator}) {
        setButtonEnabled(which, usable);
    }
    topics_.activeTestName = active_test::readName(folder_);
    // Correcting needs a name as well as questions, so this narrows what the loop has just set.
    // With a usable bank and no active name, Тестировать is enabled and Корректировать is not.
    setButtonEnabled(Button::Correct, usable && hasActiveTest());
    showActiveTestName();
}

const char* MainWindow::buttonName(Button which) {
    return kCaptions[static_cast<std::size_t>(which)].objectName;
}

PanelButton* MainWindow::button(Button which) const {
    return buttons_[static_cast<std::size_t>(which)];
}

void MainWindow::setButtonEnabled(Button which, bool enabled) {
    pressable_[static_cast<std::size_t>(which)] = enabled;
    button(which)->setEnabled(enabled);
    updateExchangeButtons();
}

void MainWindow::updateExchangeButtons() {
    importButton->setEnabled(editing_);
    exportButton->setEnabled(!editing_ && pressable_[static_cast<std::size_t>(Button::Correct)]);
}

void MainWindow::setTopicLabel(const QString& text) {
    topicLabel->setText(text);
}

void MainWindow::setTitle(const QString& text) {
    setWindowTitle(text);
}

void MainWindow::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

// The field is disabled directly and not through setButtonEnabled, hence the refresh of the
// exchange buttons at the end.
void MainWindow::clearAndDisableText() {
    testText->clear();
    testText->setEnabled(false);
    updateExchangeButtons();
}

// Создать is set on its own because kTestButtons does not hold it. Темы, Справка and Выход are not
// touched.
void MainWindow::showChosenTest(const QString& name) {
    showTestName(name);
    setButtonEnabled(Button::Create, true);
    for (Button which : kTestButtons) {
        setButtonEnabled(which, true);
    }
}

void MainWindow::showTestName(const QString& name) {
    setTopicLabel(name);
    setTitle(name);
}

void MainWindow::showActiveTestDeleted() {
    setTopicLabel(QString());
    for (Button which : kTestButtons) {
        setButtonEnabled(which, false);
    }
}

// Only Корректировать changes here. Тестировать, Настройка and Генератор keep their state, since
// they are set from the questions and not from the name.
void MainWindow::showUnnamedTest() {
    setTopicLabel(QString());
    setTitle(QString());
    setButtonEnabled(Button::Correct, false);
}

// The state holds the name as cp1251 text, so it is decoded for display. An empty name clears both
// the label and the title.
void MainWindow::showActiveTestName() {
    showTestName(cp1251::decode(topics_.activeTestName));
}

bool MainWindow::hasActiveTest() const {
    return !topics_.activeTestName.empty();
}

bool MainWindow::inEditMode() const {
    return editing_;
}

// Both the guard's answer and the password comparison have to succeed; after a refusal the
// comparison is skipped.
bool MainWindow::editGuardAccepts() {
    // The typed password lives no longer than this check.
    const TypedPassword::WipeAtScopeEnd wipeTypedPassword(editGuard_.typedPassword);
    // The stored password is read before the guard opens, so the typed one is compared with the
    // value that was in the folder at that moment. If the read throws, the guard is not shown.
    const auto stored = password_store::readStoredPassword(folder_);
    const bool accepted = requests_.askEditPassword();
    return accepted && password_store::verify(stored, editGuard_.typedPassword);
}

void MainWindow::enterEditMode() {
    editing_ = true;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        setButtonEnabled(static_cast<Button>(i), buttons_[i] == saveButton);
    }
    testText->setEnabled(true);
    testText->document()->setModified(false);
    updateExchangeButtons();
    // The keyboard comes back here from the edit guard, whatever the desktop activates next.
    activateWindow();
    testText->setFocus();
}

void MainWindow::leaveEditMode(bool usableTest) {
    editing_ = false;
    testText->clear();
    testText->setEnabled(false);
    setButtonEnabled(Button::Save, false);
    for (Button which :
         {Button::Create, Button::Password, Button::Exit, Button::Journal, Button::Topics,
          Button::About, Button::Statistics, Button::Class, Button::Help}) {
        setButtonEnabled(which, true);
    }
    // Only a named test can be corrected: its stored copy is what a correction writes over.
    setButtonEnabled(Button::Correct, hasActiveTest());
    for (Button which : {Button::Testing, Button::Settings, Button::Generator}) {
        setButtonEnabled(which, usableTest);
    }
}

// Создать
void MainWindow::createTest() {
    // The field is emptied before the guard is asked, so it stays empty after a refusal as well.
    testText->clear();
    if (!editGuardAccepts()) {
        return;
    }
    // The flag changes only after the guard has accepted, so a refused attempt leaves the earlier
    // value in place.
    topics_.newTestFlag = true;
    setTopicLabel(QString());
    setTitle(QString());
    enterEditMode();
}

// Корректировать
void MainWindow::correctTest() {
    if (!editGuardAccepts()) {
        return;
    }
    topics_.newTestFlag = false;
    testText->setEnabled(true);
    testText->clear();
    // The lines are joined with line feeds for the field, and saveTest splits the text into lines
    // again before writing.
    testText->setPlainText(test_text::load(folder_).join(QLatin1Char('\n')));
    enterEditMode();
}

// Сохранить: a faulty text writes nothing and stays in edit mode for mending.
void MainWindow::saveTest() {
    // The outcome is examined in order: a fault, then an empty text, then a written test. The
    // return on a fault comes before leaveEditMode, so the typing and its modified mark are kept
    // and closing the window still asks about it.
    const auto outcome = test_text::save(folder_, test_text::splitLines(testText->toPlainText()));
    if (outcome.fault) {
        showErrorBox(test_text::faultMessage(*outcome.fault));
        return;
    }
    if (outcome.emptyText) {
        // Nothing was written: the window returns to the active test as it was.
        message_boxes::showInformation(test_text::kEmptyTextMessage);
        // With nothing written, the buttons depend on the questions already in the bank file, so
        // these are counted again.
        leaveEditMode(question_bank::isUsable(
            question_bank::countQuestions(question_bank::bankPath(folder_))));
        // createTest had emptied the label and the title, so the active name has to be put back.
        showActiveTestName();
        return;
    }
    const QString altered = test_text::alteredLinesMessage(outcome.alteredLines);
    if (!altered.isEmpty()) {
        message_boxes::showInformation(altered);
    }
    // Edit mode ends before the test is named, so Корректировать is first set from the earlier
    // name and showTestNameDialog sets it again.
    leaveEditMode(outcome.pastFirstBlock);
    showTestNameDialog();
}

// Names the saved test: a new one gets an empty field, a correction keeps the active name.
void MainWindow::showTestNameDialog() {
    requests_.nameSavedTest();
    // Naming can change the active name. For a first test the name is empty when leaveEditMode
    // runs, which disables Корректировать; once a name is stored, this line enables it.
    setButtonEnabled(Button::Correct, hasActiveTest());
}

// Пароль
void MainWindow::changePassword() {
    requests_.changePassword();
}

// Журнал: a missing journal file ends the handler before the window is shown.
void MainWindow::showJournal() {
    requests_.showJournal();
}

// Темы
void MainWindow::showTopics() {
    // The list is read first, so a missing temy.dat leaves this window enabled.
    requests_.refreshTopicList();
    // Nothing in this method enables the window again; that is left to a later call of
    // setMainWindowEnabled.
    setMainWindowEnabled(false);
    requests_.askTopicsPassword();
}

// Тестировать: the testing window is not modal, so the main window stays usable beside it. With
// no password, every teacher function is open to the students there: the first session of the
// run says so once.
void MainWindow::showTestingWindow() {
    if (!openFunctionsNoticeGiven_ && password_store::holdsNoPassword(folder_)) {
        openFunctionsNoticeGiven_ = true;
        message_boxes::showInformation(kOpenFunctionsNotice);
    }
    requests_.showTestingWindow(cp1251::decode(topics_.activeTestName));
}

// О программе
void MainWindow::showAboutWindow() {
    requests_.showAboutWindow();
}

// Генератор: a fresh task table, then the guard in front of the parameters dialog.
void MainWindow::showGenerator() {
    requests_.showGenerator();
}

// Статистика: the figures appear when the window's own Статистика is pressed.
void MainWindow::showStatistics() {
    requests_.showStatistics();
}

// Настройка
void MainWindow::showSettings() {
    requests_.showSettings();
}

// Класс: the class window behind its password.
void MainWindow::showClass() {
    requests_.showClass();
}

// Справка
void MainWindow::showHelpWindow() {
    requests_.showHelpWindow();
}

// Выход
void MainWindow::exitProgram() {
    // Closing goes through closeEvent, so Выход asks about unsaved typing just as the window's own
    // close button does.
    close();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == testText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, and both
            // mean backwards. Ctrl+Tab alone gives back = false, so the focus moves to the next
            // widget.
            const bool back =
                key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            focusNextPrevChild(!back);
            // Returning true keeps the key from the field, which would otherwise handle it as
            // well. A plain Tab does not come here and reaches the field as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayDiscardTyping()) {
        event->ignore();
        return;
    }
    event->accept();
    // main turns off quitting with the last window, so without this call the event loop would go
    // on running after the window has closed.
    QApplication::quit();
}

// Typing that no save has taken yet is saved, dropped or kept, as the teacher says.
bool MainWindow::mayDiscardTyping() {
    if (!inEditMode() || !testText->document()->isModified()) {
        return true;
    }
    switch (message_boxes::askAboutUnsaved(
        QStringLiteral("Текст теста не сохранён. Сохранить его перед выходом?"))) {
        case message_boxes::UnsavedChoice::Save:
            // saveTest returns nothing, so its result is read from the mode: a faulty text leaves
            // edit mode on and the window stays open, while a written or empty text ends it and
            // the window may close.
            runHandler([this] { saveTest(); });
            return !inEditMode();
        case message_boxes::UnsavedChoice::Discard:
            return true;
        case message_boxes::UnsavedChoice::Cancel:
            break;
    }
    return false;
}
