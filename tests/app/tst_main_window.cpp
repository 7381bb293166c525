// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: start-up, the edit guard and the edit flows.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <algorithm>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "core/cp1251.h"
#include "modal_driver.h"
#include "password/edit_guard.h"
#include "running_program.h"
#include "widget_lookup.h"
#include "widgets/message_dialog.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// Compared exactly with the message shown at start when the bank has fewer than two questions,
// including the order of its line-break characters.
const QString kNoQuestions = QStringLiteral(
    "Нет вопросов теста. Нажмите Ок.\n\rЩелчок по кнопке \"Создать\" Наберите текст теста");

// The buttons that start() enables together once the bank has two questions. Correct also needs an
// active test, so a loop expecting them all enabled must run with a named test.
const Button kTestButtons[] = {Button::Testing, Button::Settings, Button::Correct,
                               Button::Generator};

}  // namespace

// The tests share one order of steps. The files of a TempWork are written first, then
// RunningProgram is built over it and start() reads them. Answers are queued in a ModalDriver
// before the click or start that opens the dialogs, because the dialogs run inside that call.
// Afterwards pending() at zero shows that the expected dialogs came, and an empty unexpected list
// that no others did.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelsLeftToRight_data();
    void panelsLeftToRight();
    void startEnablesTestButtonsForTwoQuestions_data();
    void startEnablesTestButtonsForTwoQuestions();
    void startShowsLastActiveTestName();
    void editGuardLooksAndGivesFocus();
    void startWithMissingFiles_data();
    void startWithMissingFiles();
    void createSaveAndCorrect();
    void guardClosedWithoutOkRefuses_data();
    void guardClosedWithoutOkRefuses();
    void wrongPasswordBeepsAndShowsMessage();
    void editGuardComparesFirstTwentyCharacters();
    void faultySaveWritesNothingAndKeepsTextInEditMode();
    void leavingAfterFaultySaveKeepsTheStoredTest();
    void conversionErrorKeepsTextInEditMode();
    void emptySaveReturnsToActiveTest();
    void noActiveTestOffersNoCorrection();
    void importAndExportFollowEditMode();
    void fitsSmallScreens();
    void closingWithUnsavedTypingAsks();
    void damagedPasswordFileRefuses();
};

void MainWindowTest::panelsLeftToRight_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    const auto row = [](const char* name, const QString& caption, const QString& hint) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << caption << hint;
    };
    row("createButton", QStringLiteral("Создать"),
        QStringLiteral("При нажатие на кнопку можно создать новый тест."));
    row("correctButton", QStringLiteral("Корректировать "),
        QStringLiteral("Можно добавлять, изменять текст, рисунки"));
    row("saveButton", QStringLiteral("Сохранить"), QString());
    row("passwordButton", QStringLiteral("Пароль"), QStringLiteral("Создание, изменение пароля"));
    row("topicsButton", QStringLiteral("Темы"),
        QStringLiteral("Выбор темы для тестирования.\nУдаление, объединение тем."));
    row("journalButton", QStringLiteral("Журнал"), QString());
    row("testingButton", QStringLiteral("Тестировать"), QStringLiteral("Начать тестировать"));
    row("aboutButton", QStringLiteral("О программе"), QString());
    row("statisticsButton", QStringLiteral("Статистика"),
        QStringLiteral("Количество (в %) учащихся,\nверно  ответивших  на\nпредложенный  вопрос."));
    row("settingsButton", QStringLiteral("Настройка"),
        QStringLiteral("Количество вопросов.\nКритерии отметки.\nВремя тестирования."));
    row("generatorButton", QStringLiteral("Генератор"),
        QStringLiteral("Создается тест с выводом на печать."));
    row("classButton", QStringLiteral("Класс"),
        QStringLiteral("Один тест на все компьютеры класса через общую папку."));
    row("helpButton", QStringLiteral("Справка"), QString());
    row("exitButton", QStringLiteral(" Выход"), QString());
}

// The row of panels as a teacher sees it, from left to right, with the hints set at start.
void MainWindowTest::panelsLeftToRight() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    TempWork work;
    work.writeQuestionCount(2);
    RunningProgram program(work);
    program.start();
    program.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.main(), 30000));
    QList<PanelButton*> panels = program.main().findChildren<PanelButton*>();
    QCOMPARE(panels.size(), 14);
    std::sort(panels.begin(), panels.end(),
              [](const PanelButton* a, const PanelButton* b) { return a->x() < b->x(); });
    const auto it = std::find_if(panels.begin(), panels.end(),
                                 [&](const PanelButton* p) { return p->objectName() == name; });
    QVERIFY2(it != panels.end(), qPrintable(name));
    const QStringList leftToRight = {
        QStringLiteral("createButton"),     QStringLiteral("correctButton"),
        QStringLiteral("saveButton"),       QStringLiteral("passwordButton"),
        QStringLiteral("topicsButton"),     QStringLiteral("journalButton"),
        QStringLiteral("testingButton"),    QStringLiteral("aboutButton"),
        QStringLiteral("statisticsButton"), QStringLiteral("settingsButton"),
        QStringLiteral("generatorButton"),  QStringLiteral("classButton"),
        QStringLiteral("helpButton"),       QStringLiteral("exitButton")};
    QCOMPARE(int(it - panels.begin()), int(leftToRight.indexOf(name)));
    const PanelButton* panel = *it;
    QCOMPARE(panel->text().remove(QLatin1Char('&')), caption);
    QCOMPARE(panel->toolTip(), hint);
    QCOMPARE(panel->height(), 25);
    QCOMPARE(panel->y(), panels.first()->y());
}

// Tests both sides of the limit: 1 is the largest count that is too small, 2 the smallest that is
// enough.
void MainWindowTest::startEnablesTestButtonsForTwoQuestions_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("usable");
    QTest::addRow("empty bank") << 0 << false;
    QTest::addRow("one question") << 1 << false;
    QTest::addRow("two questions") << 2 << true;
}

void MainWindowTest::startEnablesTestButtonsForTwoQuestions() {
    QFETCH(int, questions);
    QFETCH(bool, usable);
    TempWork work;
    work.writeQuestionCount(questions);
    work.writeActiveTestNames({"Geo"});
    RunningProgram program(work);
    ModalDriver driver;
    if (!usable) {
        driver.thenAccept();
    }
    program.start();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    if (!usable) {
        QCOMPARE(driver.seen.first().text, kNoQuestions);
        QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    }
    for (Button b : kTestButtons) {
        QCOMPARE(program.enabled(b), usable);
    }
    QVERIFY(!program.enabled(Button::Save));
    QVERIFY(program.enabled(Button::Create));
    QVERIFY(!program.testText().isEnabled());
    QCOMPARE(widget<PanelButton>(program.main(), "correctButton").text().remove(QLatin1Char('&')),
             QStringLiteral("Корректировать "));
    QCOMPARE(widget<QPushButton>(program.main(), "exitButton").text().remove(QLatin1Char('&')),
             QStringLiteral(" Выход"));
    QCOMPARE(widget<PanelButton>(program.main(), "settingsButton").toolTip(),
             QStringLiteral("Количество вопросов.\nКритерии отметки.\nВремя тестирования."));
    QCOMPARE(widget<PanelButton>(program.main(), "createButton").toolTipDuration(), 8000);
}

void MainWindowTest::startShowsLastActiveTestName() {
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"first", "second", "\xD2\xE5\xEC\xE0"});
    RunningProgram program(work);
    program.start();
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Тема"));
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), QStringLiteral("Тема"));
}

// The edit guard as it opens, and the focus it leaves in the text field after an accepted entry.
void MainWindowTest::editGuardLooksAndGivesFocus() {
    TempWork work;
    work.writeQuestionCount(2);
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    QString title;
    QString prompt;
    bool focusInPassword = false;
    bool okIsDefault = false;
    driver.then([&](QWidget* dialog) {
        auto* guard = qobject_cast<EditGuard*>(dialog);
        QVERIFY(guard);
        title = guard->windowTitle();
        prompt = widget<QLabel>(*guard, "promptLabel").text().remove(QLatin1Char('&'));
        focusInPassword = guard->focusWidget() == widgetPointer<QLineEdit>(*guard, "passwordField");
        okIsDefault = widget<QPushButton>(*guard, "okButton").isDefault() &&
                      widget<QPushButton>(*guard, "okButton").font().bold() &&
                      widget<QPushButton>(*guard, "cancelButton").text().remove(QLatin1Char('&')) ==
                          QStringLiteral("Отмена");
        widget<QPushButton>(*guard, "okButton").click();
    });
    program.click(Button::Create);
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(title, QStringLiteral("Создание и корректировка теста"));
    QCOMPARE(prompt, QStringLiteral("Введите  пароль  и нажмите ОК"));
    QVERIFY(focusInPassword);
    QVERIFY(okIsDefault);
    QCOMPARE(program.main().focusWidget(), &program.testText());
}

// The column buttonsSet tells how far start() came. The bank and the password file fail before the
// buttons are set, the active test's file after it, so in that row Settings is already enabled.
void MainWindowTest::startWithMissingFiles_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("buttonsSet");
    QTest::addRow("bank") << QStringLiteral("danye.dat")
                          << QStringLiteral("File not found: danye.dat") << false;
    QTest::addRow("password") << QStringLiteral("par.dat")
                              << QStringLiteral("File not found: par.dat") << false;
    QTest::addRow("active test") << QStringLiteral("fat.dat")
                                 << QStringLiteral("File not found: fat.dat") << true;
    // An empty name in the first column stands for a par.dat that exists but has no bytes, which
    // gives a different message from a missing file.
    QTest::addRow("empty password file")
        << QString() << QStringLiteral("Read beyond end of file") << false;
}

void MainWindowTest::startWithMissingFiles() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QFETCH(bool, buttonsSet);
    TempWork work;
    // Three questions rule out the message about too few, so the one dialog that appears must be
    // about the file.
    work.writeQuestionCount(3);
    work.writeActiveTestNames({"name"});
    if (missing.isEmpty()) {
        work.writeBytes(QStringLiteral("par.dat"), QByteArray());
    } else {
        QFile::remove(work.file(missing));
    }
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();
    program.start();
    // One message even though later steps are skipped: the first failure ends the start.
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, message);
    // Skipped steps leave the design states: only Сохранить and Настройка disabled.
    QCOMPARE(program.enabled(Button::Settings), buttonsSet);
    QVERIFY(program.enabled(Button::Testing));
    QVERIFY(!program.enabled(Button::Save));
    // The title comes from the active test's name, which is not shown in any of the rows, even
    // where the name file itself is intact.
    QVERIFY(program.main().windowTitle().isEmpty());
}

void MainWindowTest::createSaveAndCorrect() {
    TempWork work;
    work.setPassword(cp1251::encode(QStringLiteral("учитель")));
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();  // no questions yet
    program.start();

    driver.thenPassword(QStringLiteral("учитель"));
    program.click(Button::Create);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(program.state.newTestFlag);
    QVERIFY(program.testText().isEnabled());
    QVERIFY(program.enabled(Button::Save));
    for (Button b : {Button::Create, Button::Correct, Button::Testing, Button::Password,
                     Button::Exit, Button::Journal, Button::Topics, Button::About,
                     Button::Statistics, Button::Settings, Button::Generator, Button::Help}) {
        QVERIFY(!program.enabled(b));
    }

    // One question: the save does not go past the first block.
    program.testText().setPlainText(typedQuestion(1, QStringLiteral("31")) + QLatin1Char('\n'));
    driver.then(typeName(QStringLiteral("Тест")));
    program.click(Button::Save);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(program.testText().toPlainText().isEmpty());
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(!program.enabled(Button::Save));
    QVERIFY(program.enabled(Button::Correct));
    QVERIFY(!program.enabled(Button::Testing));
    QVERIFY(!program.enabled(Button::Settings));
    QVERIFY(!program.enabled(Button::Generator));
    QVERIFY(program.enabled(Button::Topics));
    QCOMPARE(question_bank::readLineCount(work.folder), 7);

    // Correct: the bank comes back as text; two questions enable the test buttons.
    driver.thenPassword(QStringLiteral("учитель"));
    program.click(Button::Correct);
    QVERIFY(!program.state.newTestFlag);
    QCOMPARE(
        program.testText().toPlainText(),
        typedQuestion(1, QStringLiteral("31")).replace(QStringLiteral("31"), QStringLiteral("13")));
    program.testText().appendPlainText(typedQuestion(2, QStringLiteral("31")));
    driver.thenAccept();  // the correction keeps its name
    program.click(Button::Save);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 2);
    for (Button b : kTestButtons) {
        QVERIFY(program.enabled(b));
    }
}

void MainWindowTest::guardClosedWithoutOkRefuses_data() {
    QTest::addColumn<int>("way");
    QTest::addRow("Отмена") << 0;
    QTest::addRow("Escape") << 1;
    QTest::addRow("close box") << 2;
}

void MainWindowTest::guardClosedWithoutOkRefuses() {
    QFETCH(int, way);
    TempWork work;
    work.writeQuestionCount(2);
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    // First an accepted showing, then one closed another way: the earlier acceptance must
    // not carry over.
    driver.thenPassword(QString());
    program.click(Button::Create);
    QVERIFY(program.testText().isEnabled());
    program.testText().setPlainText(typedQuestion(1, QStringLiteral("31")) + QLatin1Char('\n') +
                                    typedQuestion(2, QStringLiteral("31")));
    driver.then(typeName(QStringLiteral("Тест")));
    program.click(Button::Save);

    driver.then([way](QWidget* guard) {
        guard->findChild<QLineEdit*>(QStringLiteral("passwordField"))->setText(QStringLiteral("x"));
        if (way == 0) {
            guard->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        } else if (way == 1) {
            QTest::keyClick(guard, Qt::Key_Escape);
        } else {
            guard->close();
        }
    });
    program.click(Button::Create);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(!program.state.editGuardAccepted);
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(program.enabled(Button::Create));
    QVERIFY(!program.enabled(Button::Save));
    QVERIFY(widget<QLineEdit>(*program.forms().editGuard, "passwordField").text().isEmpty());
}

void MainWindowTest::wrongPasswordBeepsAndShowsMessage() {
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    work.setPassword("right");
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(QStringLiteral("wrong")).thenAccept();
    program.click(Button::Correct);
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(driver.seen.at(1).text,
             QStringLiteral("           Забыли пароль?\n           Повторите заново."));
    QVERIFY(driver.seen.at(1).title.isEmpty());
    QCOMPARE(program.forms().wrongPassword->toolTip(),
             QStringLiteral("Может нажата клавиша Caps Lock"));
    QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(!program.enabled(Button::Save));
}

void MainWindowTest::editGuardComparesFirstTwentyCharacters() {
    TempWork work;
    work.writeQuestionCount(2);
    const QString twenty = QStringLiteral("абвгдежзийклмнопрсту");
    work.setPassword(cp1251::encode(twenty));
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(twenty + QStringLiteral("лишнее"));
    program.click(Button::Create);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(program.testText().isEnabled());
    QVERIFY(program.state.typedPassword.empty());
}

void MainWindowTest::faultySaveWritesNothingAndKeepsTextInEditMode() {
    TempWork work;
    work.writeQuestionCount(4);
    question_bank::writeLineCount(work.folder, 28);
    const QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(QString());
    program.click(Button::Create);
    const QString text =
        typedQuestion(1, QStringLiteral("31")) + QStringLiteral("\nВопрос без ответов");
    program.testText().setPlainText(text);
    driver.thenAccept();
    program.click(Button::Save);
    QVERIFY(driver.seen.last().text.startsWith(
        QStringLiteral("Тест не сохранён: ошибка в вопросе 2, в строке 2 из 7")));
    QCOMPARE(program.testText().toPlainText(), text);
    QVERIFY(program.testText().isEnabled());
    QVERIFY(program.enabled(Button::Save));
    QVERIFY(!program.enabled(Button::Create));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);
    QCOMPARE(question_bank::readLineCount(work.folder), 28);
}

// A faulty save, then the field emptied and saved: the named test's bank and its stored copy
// keep their bytes, and correcting it afterwards writes back the test itself.
void MainWindowTest::leavingAfterFaultySaveKeepsTheStoredTest() {
    TempWork work;
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();  // no questions yet
    program.start();
    driver.thenPassword(QString()).then(typeName(QStringLiteral("Геометрия")));
    program.click(Button::Create);
    program.testText().setPlainText(typedQuestion(1, QStringLiteral("1")) + QLatin1Char('\n') +
                                    typedQuestion(2, QStringLiteral("2")) + QLatin1Char('\n') +
                                    typedQuestion(3, QStringLiteral("3")));
    program.click(Button::Save);
    const QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    const QByteArray lineCount = work.bytes(QStringLiteral("kv.dat"));
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), bank);

    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Create);
    program.testText().setPlainText(typedQuestion(9, QStringLiteral("1")) +
                                    QStringLiteral("\nлишняя"));
    program.click(Button::Save);
    program.testText().clear();
    driver.thenAccept();  // the empty text saves nothing
    program.click(Button::Save);
    QVERIFY(!program.testText().isEnabled());
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Геометрия"));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), lineCount);

    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Correct);
    program.click(Button::Save);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), bank);
}

void MainWindowTest::conversionErrorKeepsTextInEditMode() {
    TempWork work;
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();
    program.start();
    driver.thenPassword(QString());
    program.click(Button::Create);
    const QString text =
        typedQuestion(1, QStringLiteral("31")).replace(QStringLiteral("31"), QStringLiteral("1.3"));
    program.testText().setPlainText(text);
    driver.thenAccept();
    program.click(Button::Save);
    QVERIFY(driver.seen.last().text.contains(QStringLiteral("«1.3» — это не номера ответов")));
    QCOMPARE(program.testText().toPlainText(), text);
    QVERIFY(program.enabled(Button::Save));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), QByteArray());
}

void MainWindowTest::emptySaveReturnsToActiveTest() {
    TempWork work;
    work.writeQuestionCount(3);
    work.writeActiveTestNames({"Geo"});
    question_bank::writeLineCount(work.folder, 21);
    const QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    RunningProgram program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(QString());
    program.click(Button::Create);
    QVERIFY(program.main().windowTitle().isEmpty());
    program.testText().setPlainText(QStringLiteral(" \n\n"));
    driver.thenAccept();
    program.click(Button::Save);
    QCOMPARE(driver.seen.last().text, test_text::kEmptyTextMessage);
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Geo"));
    QVERIFY(!program.testText().isEnabled());
    for (Button b : kTestButtons) {
        QVERIFY(program.enabled(b));
    }
}

// Without an active test (after its deletion) there is no stored copy to correct: Корректировать
// stays off at start and after leaving edit mode, and comes on once a new test is named.
void MainWindowTest::noActiveTestOffersNoCorrection() {
    TempWork work;
    work.writeQuestionCount(3);
    RunningProgram program(work);
    program.start();
    QVERIFY(program.enabled(Button::Testing));
    QVERIFY(!program.enabled(Button::Correct));

    ModalDriver driver;
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Create);
    program.click(Button::Save);  // nothing typed
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(!program.enabled(Button::Correct));

    driver.thenPassword(QString()).then(typeName(QStringLiteral("Новая")));
    program.click(Button::Create);
    program.testText().setPlainText(typedQuestion(1, QStringLiteral("2")));
    program.click(Button::Save);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(program.state.activeTestName, cp1251::encode(QStringLiteral("Новая")));
    QVERIFY(program.enabled(Button::Correct));
}

// Импорт… works only in edit mode, Экспорт… only outside it and only while Корректировать
// could be pressed; each asks for its own request.
void MainWindowTest::importAndExportFollowEditMode() {
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    RunningProgram program(work);
    program.start();
    MainWindow& main = program.main();
    int imports = 0;
    int exports = 0;
    QPlainTextEdit* importField = nullptr;
    main.setRequests({.askEditPassword = [] { return true; },
                      .importTest =
                          [&imports, &importField](QPlainTextEdit* field) {
                              ++imports;
                              importField = field;
                          },
                      .exportTest = [&exports] { ++exports; }});
    const auto states = [&main] {
        return std::pair(widget<QPushButton>(main, "importButton").isEnabled(),
                         widget<QPushButton>(main, "exportButton").isEnabled());
    };
    QCOMPARE(states(), std::pair(false, true));
    widget<QPushButton>(main, "exportButton").click();
    widget<QPushButton>(main, "importButton").click();
    QCOMPARE(std::pair(imports, exports), std::pair(0, 1));

    program.click(Button::Correct);
    QVERIFY(widget<QPlainTextEdit>(main, "testText").isEnabled());
    QCOMPARE(states(), std::pair(true, false));
    widget<QPushButton>(main, "importButton").click();
    widget<QPushButton>(main, "exportButton").click();
    QCOMPARE(std::pair(imports, exports), std::pair(1, 1));
    // The import goes into this window's own test text field.
    QCOMPARE(importField, &program.testText());

    program.click(Button::Save);
    QVERIFY(!widget<QPlainTextEdit>(main, "testText").isEnabled());
    QCOMPARE(states(), std::pair(false, true));
    main.showActiveTestDeleted();
    QCOMPARE(states(), std::pair(false, false));
    main.showChosenTest(QStringLiteral("Geo"));
    QCOMPARE(states(), std::pair(false, true));
    main.showUnnamedTest();
    QCOMPARE(states(), std::pair(false, false));
    // Темы disables the whole window while a test is chosen there: Экспорт… follows the chosen
    // test, not what the disabled Корректировать reports meanwhile.
    main.setMainWindowEnabled(false);
    main.showChosenTest(QStringLiteral("Geo"));
    main.setMainWindowEnabled(true);
    QCOMPARE(states(), std::pair(false, true));
    QVERIFY(program.enabled(Button::Correct));
    QCOMPARE(widget<QPushButton>(main, "importButton").text().remove(QLatin1Char('&')),
             QStringLiteral("Импорт…"));
    QCOMPARE(widget<QPushButton>(main, "exportButton").text().remove(QLatin1Char('&')),
             QStringLiteral("Экспорт…"));
}

// At its smallest the window with a title bar and frame fits a 1366 x 768 screen at 125 %
// (1093 x 614 logical pixels, less a desktop panel), one row of panels and a text field that
// still shows several lines; it opens no larger than the screen.
void MainWindowTest::fitsSmallScreens() {
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    RunningProgram program(work);
    program.start();
    MainWindow& main = program.main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main, 30000));
    const QSize smallest = main.minimumSizeHint();
    QVERIFY2(smallest.width() <= 1090 - 16 && smallest.height() <= 560 - 48,
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    main.resize(smallest);
    QTRY_COMPARE_WITH_TIMEOUT(main.size(), smallest, 30000);
    const QList<PanelButton*> panels = main.findChildren<PanelButton*>();
    for (const PanelButton* panel : panels) {
        QCOMPARE(panel->y(), panels.first()->y());
        QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->objectName()));
    }
    QVERIFY(widget<QPlainTextEdit>(main, "testText").height() >=
            widget<QPlainTextEdit>(main, "testText").fontMetrics().lineSpacing() * 8);
}

void MainWindowTest::closingWithUnsavedTypingAsks() {
    TempWork work;
    work.writeQuestionCount(2);
    const QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    RunningProgram program(work);
    program.start();
    MainWindow& main = program.main();
    main.show();
    ModalDriver driver;

    // Nothing typed yet: no question.
    driver.thenPassword(QString());
    program.click(Button::Create);
    QVERIFY(main.close());
    QCOMPARE(driver.seen.size(), 1);

    main.show();  // still in edit mode
    QTest::keyClicks(widgetPointer<QPlainTextEdit>(main, "testText"), QStringLiteral("Question"));
    driver.thenButton(QStringLiteral("Отмена"));
    QVERIFY(!main.close());
    QCOMPARE(widget<QPlainTextEdit>(main, "testText").toPlainText(), QStringLiteral("Question"));
    QVERIFY(widget<QPlainTextEdit>(main, "testText").isEnabled());

    // Сохранить with a faulty text keeps the window and the typing.
    driver.thenButton(QStringLiteral("Сохранить")).thenAccept();
    QVERIFY(!main.close());
    QCOMPARE(widget<QPlainTextEdit>(main, "testText").toPlainText(), QStringLiteral("Question"));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);

    driver.thenButton(QStringLiteral("Не сохранять"));
    QVERIFY(main.close());
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);

    // Сохранить with a whole test saves it and names it before the window closes.
    main.show();  // a discarding close quits; here the window is still in edit mode
    widget<QPlainTextEdit>(main, "testText")
        .setPlainText(typedQuestion(1, QStringLiteral("1")) + QLatin1Char('\n') +
                      typedQuestion(2, QStringLiteral("2")));
    widget<QPlainTextEdit>(main, "testText").document()->setModified(true);
    driver.thenButton(QStringLiteral("Сохранить")).then(typeName(QStringLiteral("Вторая")));
    QVERIFY(main.close());
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 2);
    QCOMPARE(program.state.activeTestName, cp1251::encode(QStringLiteral("Вторая")));
}

void MainWindowTest::damagedPasswordFileRefuses() {
    TempWork work;
    work.writeQuestionCount(2);
    RunningProgram program(work);
    program.start();
    QByteArray damaged(22, '\0');
    damaged[0] = 3;
    work.writeBytes(QStringLiteral("par.dat"), damaged);
    ModalDriver driver;
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Create);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.seen.last().text.contains(QStringLiteral("par.dat")));
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(!program.enabled(Button::Save));
}

// Creates the QApplication that the widgets need before the tests run.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
