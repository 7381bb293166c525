// SPDX-License-Identifier: GPL-3.0-or-later
// The test-name dialog, the topics window and its guard, driven through the real windows.

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "modal_driver.h"
#include "running_program.h"
#include "topics/active_test.h"
#include "topics/test_name_dialog.h"
#include "topics/topic_list.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// enabledButtons() reports in this order, so the expected lists follow it. With a test ready for
// use, 12 of the 13 are enabled and Save is the one left out.
const Button kAllButtons[] = {
    Button::Create,    Button::Correct, Button::Save,  Button::Password,   Button::Topics,
    Button::Journal,   Button::Testing, Button::About, Button::Statistics, Button::Settings,
    Button::Generator, Button::Help,    Button::Exit};

// Topic N holds `questions` sample questions; the list is written in the given order. Names are
// given in UTF-8 and stored in CP1251.
void writeLibrary(TempWork& work, const std::vector<std::pair<std::string, int>>& topics,
                  const std::vector<int>& questions) {
    std::vector<QByteArray> records;
    // The two vectors run in parallel: questions needs an entry for each topic, as it is indexed
    // without a check.
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto& [name, number] = topics[i];
        records.push_back(TopicRecord{cp1251::encode(QString::fromStdString(name)),
                                      topic_list::topicFileName(number), number}
                              .encode());
        std::vector<QuestionRecord> stored;
        for (int q = 0; q < questions[i]; ++q) {
            // Numbers start at a hundred times the topic number, so topics 1 and 2 with two
            // questions each hold 100, 101 and 200, 201 and their files can be told apart.
            stored.push_back(sampleQuestion(number * 100 + q));
        }
        question_bank::writeQuestions(
            work.file(QString::fromStdString(topic_list::topicFileName(number))), stored);
    }
    record_file::rewrite(work.file(topic_list::kListFile), records);
}

// The program over a working folder, with the topics window and the test-name dialog at hand.
struct Program : RunningProgram {
    explicit Program(TempWork& folder) : RunningProgram(folder), work(folder) {}
    TopicsWindow& topics() const { return *forms().topics; }
    TestNameDialog& nameDialog() const { return *forms().testName; }
    // The buttons' own states, also while the whole main window is disabled.
    QStringList enabledButtons() const {
        QStringList result;
        for (Button b : kAllButtons) {
            if (panel(b).isEnabledTo(&main())) {
                result << panel(b).text().remove(QLatin1Char('&')).trimmed();
            }
        }
        return result;
    }
    QStringList listed() const {
        QStringList result;
        for (int i = 0; i < widget<QListWidget>(topics(), "topicList").count(); ++i) {
            result << widget<QListWidget>(topics(), "topicList").item(i)->text();
        }
        return result;
    }
    // Through the guard; the topics window is active afterwards, as it is for the teacher.
    void openTopics(ModalDriver& driver) const {
        driver.thenPassword(QString());
        click(Button::Topics);
        QVERIFY(QTest::qWaitForWindowActive(&topics(), 30000));
    }
    std::vector<TopicRecord> list() const { return topic_list::read(work.folder); }

    TempWork& work;
};

// What the test-name dialog did when a new test tried to leave it through OK without a name.
struct NamelessAttempt {
    bool openAfterOk = false;
    bool fieldEnabled = false;
};

// Presses OK on an empty field (its message box is the driver's next answer), then names the
// test.
ModalDriver::Answer tryWithoutName(NamelessAttempt& attempt, const QString& name) {
    // attempt is held by reference and has to live until the answer has run; name is copied, as
    // the caller may pass a temporary.
    return [&attempt, name](QWidget* widget) {
        auto* field = widget->findChild<QLineEdit*>(QStringLiteral("nameField"));
        attempt.fieldEnabled = field->isEnabled();
        field->clear();
        // The click returns only after the message box it opens has been answered. One more answer
        // therefore has to be queued right behind this one, as the callers do with thenAccept().
        widget->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        // Read after the box is gone: true means that the refused OK left the dialog open for
        // another try.
        attempt.openAfterOk = widget->isVisible();
        typeName(name)(widget);
    };
}

const QString kNoName = QStringLiteral("ВВедите имя темы");

}  // namespace

class TopicsWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createNameCorrectRoundTrip();
    void namingErrorsCloseTheDialog_data();
    void namingErrorsCloseTheDialog();
    void guardWaysOutEnableTheMainWindow_data();
    void guardWaysOutEnableTheMainWindow();
    void missingTopicListKeepsTheMainWindowEnabled();
    void choosingATest();
    void choosingAMissingTopicFileChangesNothing();
    void messagesWithoutSelection_data();
    void messagesWithoutSelection();
    void deletingAskedTwiceForTheActiveTest();
    void deletingIsCancelled_data();
    void deletingIsCancelled();
    void deletingTheSecondOfFour();
    void mergingTheActiveTestWithItself();
    void listChoosesOnEnterAndDoubleClick_data();
    void listChoosesOnEnterAndDoubleClick();
    void cancelledMergeLeavesEverythingAsBefore_data();
    void cancelledMergeLeavesEverythingAsBefore();
    void leavingTheTopicsWindow();
    void waitedForWindowsStayAboveTheMainWindow();
    void focusedListSelectsItsFirstEntry_data();
    void focusedListSelectsItsFirstEntry();
    void escapeLeavesTheTestUnnamed_data();
    void escapeLeavesTheTestUnnamed();
};

void TopicsWindowsTest::createNameCorrectRoundTrip() {
    TempWork work;
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();  // no questions yet
    program.start();

    driver.thenPassword(QString());
    program.click(Button::Create);
    program.testText().setPlainText(typedQuestion(1, QStringLiteral("2")) + QLatin1Char('\n') +
                                    typedQuestion(2, QStringLiteral("2")));
    NamelessAttempt attempt;
    driver.then(tryWithoutName(attempt, QStringLiteral("География"))).thenAccept();
    program.click(Button::Save);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(3).text, kNoName);
    QVERIFY(attempt.fieldEnabled);
    QVERIFY(attempt.openAfterOk);
    QVERIFY(!program.nameDialog().isVisible());

    const std::string name = cp1251::encode(QStringLiteral("География"));
    QCOMPARE(program.list(), (std::vector<TopicRecord>{{name, "dannye1.dat", 1}}));
    QCOMPARE(active_test::readName(work.folder), name);
    QCOMPARE(program.state.activeTestName, name);
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), work.bytes(QStringLiteral("danye.dat")));
    QCOMPARE(question_bank::readLineCount(work.folder), 14);
    QCOMPARE(program.main().windowTitle(), QStringLiteral("География"));
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), QStringLiteral("География"));

    // A correction: the name is shown in a disabled field and the stored copy is replaced.
    driver.thenPassword(QString());
    program.click(Button::Correct);
    program.testText().appendPlainText(typedQuestion(3, QStringLiteral("2")));
    QString shownName;
    bool fieldEnabled = true;
    driver.then([&](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"));
        shownName = field->text();
        fieldEnabled = field->isEnabled();
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    program.click(Button::Save);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(shownName, QStringLiteral("География"));
    QVERIFY(!fieldEnabled);
    QVERIFY(widget<QLineEdit>(program.nameDialog(), "nameField").isEnabled());
    QCOMPARE(question_bank::countQuestions(work.file(QStringLiteral("dannye1.dat"))), 3);
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), work.bytes(QStringLiteral("danye.dat")));
    QCOMPARE(program.list().size(), std::size_t(1));
    QCOMPARE(active_test::readName(work.folder), name);
    QCOMPARE(question_bank::readLineCount(work.folder), 21);

    program.openTopics(driver);
    QVERIFY(program.topics().isVisible());
    QCOMPARE(program.listed(), QStringList{QStringLiteral("География")});
}

void TopicsWindowsTest::namingErrorsCloseTheDialog_data() {
    QTest::addColumn<bool>("correction");
    QTest::addColumn<QString>("message");
    QTest::addRow("new test without temy.dat")
        << false << QStringLiteral("File not found: temy.dat");
    QTest::addRow("correction of a test not in the list")
        << true
        << QStringLiteral("Тема «Other» не найдена в списке тем. Сохраните тест под новым именем.");
}

// The dialog reports an error of its OK and closes; the saved questions stay in danye.dat and
// nothing names them.
void TopicsWindowsTest::namingErrorsCloseTheDialog() {
    QFETCH(bool, correction);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"T1", 1}}, {2});
    active_test::writeName(work.folder, "Other");
    Program program(work);
    program.start();
    const QByteArray stored = work.bytes(QStringLiteral("dannye1.dat"));
    const QByteArray activeFile = work.bytes(QStringLiteral("fat.dat"));

    ModalDriver driver;
    driver.thenPassword(QString());
    program.click(correction ? Button::Correct : Button::Create);
    program.testText().appendPlainText(typedQuestion(3, QStringLiteral("2")));
    if (correction) {
        driver.thenAccept();
    } else {
        QFile::remove(work.file(topic_list::kListFile));
        driver.then(typeName(QStringLiteral("New")));
    }
    driver.thenAccept();
    program.click(Button::Save);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.last().text, message);
    QVERIFY(!program.nameDialog().isVisible());
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)),
             correction ? 3 : 1);
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), stored);
    QCOMPARE(work.bytes(QStringLiteral("fat.dat")), activeFile);
    QCOMPARE(program.state.activeTestName, "Other");
}

void TopicsWindowsTest::guardWaysOutEnableTheMainWindow_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");  // the box shown after the guard, if any
    QTest::addRow("wrong entry") << QStringLiteral("wrong")
                                 << QStringLiteral(
                                        "           Забыли пароль?\n           Повторите заново.");
    QTest::addRow("Отмена") << QStringLiteral("cancel") << QString();
    QTest::addRow("Escape") << QStringLiteral("escape") << QString();
    QTest::addRow("close box") << QStringLiteral("close") << QString();
    QTest::addRow("missing par.dat")
        << QStringLiteral("missing") << QStringLiteral("File not found: par.dat");
    QTest::addRow("empty par.dat")
        << QStringLiteral("empty") << QStringLiteral("Read beyond end of file");
}

void TopicsWindowsTest::guardWaysOutEnableTheMainWindow() {
    QFETCH(QString, way);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(2);
    work.setPassword("secret");
    writeLibrary(work, {{"T1", 1}}, {2});
    Program program(work);
    program.start();
    ModalDriver driver;
    // Both flags start with the value that would fail, so the test also notices when an answer
    // never ran.
    bool mainEnabledInGuard = true;
    bool mainEnabledAtMessage = false;
    driver.then([&](QWidget* guard) {
        mainEnabledInGuard = program.main().isEnabled();
        auto* field = guard->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        // The wrong password is typed for each way out. Cancel, Escape and the close box must not
        // look at it, so they lead to no message.
        field->setText(QStringLiteral("wrong"));
        if (way == QLatin1String("missing")) {
            // The file is removed while the guard is open, so the error comes from reading the
            // password at OK.
            QFile::remove(work.file(QStringLiteral("par.dat")));
        } else if (way == QLatin1String("empty")) {
            // The file exists but has nothing to read, which gives a different error from a
            // missing file.
            work.writeBytes(QStringLiteral("par.dat"), QByteArray());
        }
        if (way == QLatin1String("cancel")) {
            guard->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        } else if (way == QLatin1String("escape")) {
            QTest::keyClick(guard, Qt::Key_Escape);
        } else if (way == QLatin1String("close")) {
            guard->close();
        } else {
            guard->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        }
    });
    if (!message.isEmpty()) {
        driver.then([&](QWidget* box) {
            // The main window has to be enabled before the message appears, not only after it is
            // closed. Otherwise the user would return from the box to a window that is still
            // locked.
            mainEnabledAtMessage = program.main().isEnabled();
            // The message may be a standard box or a dialog of the program with its own okButton,
            // and the answer handles both.
            if (auto* messageBox = qobject_cast<QMessageBox*>(box)) {
                messageBox->buttons().first()->click();
            } else {
                box->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            }
        });
    }
    program.click(Button::Topics);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(!mainEnabledInGuard);
    if (!message.isEmpty()) {
        QCOMPARE(driver.seen.last().text, message);
        QVERIFY(mainEnabledAtMessage);
    }
    // Whatever way the guard was left, the main window is usable again, the topics window has not
    // opened and no tone has sounded.
    QVERIFY(program.main().isEnabled());
    QVERIFY(!program.topics().isVisible());
    QVERIFY(program.fakes.tone.beeps.empty());
}

void TopicsWindowsTest::missingTopicListKeepsTheMainWindowEnabled() {
    TempWork work;
    work.writeQuestionCount(2);
    Program program(work);
    program.start();
    // Removed after the start, so it is the click on Topics that meets the missing file.
    QFile::remove(work.file(topic_list::kListFile));
    ModalDriver driver;
    driver.thenAccept();
    program.click(Button::Topics);
    // A single dialog means that the list is checked before the guard: the password is not asked
    // for when there is nothing to open.
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, QStringLiteral("File not found: temy.dat"));
    QVERIFY(program.main().isEnabled());
    QVERIFY(!program.topics().isVisible());
}

void TopicsWindowsTest::choosingATest() {
    TempWork work;
    work.writeQuestionCount(1);
    writeLibrary(work, {{"Short", 2}, {"Длинная", 5}}, {3, 12});
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();  // one question: no test at start
    program.start();
    program.openTopics(driver);
    QVERIFY(!program.main().isEnabled());
    QCOMPARE(program.listed(), (QStringList{QStringLiteral("Short"), QStringLiteral("Длинная")}));
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
    widget<QPushButton>(program.topics(), "chooseButton").click();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), work.bytes(QStringLiteral("dannye5.dat")));
    QCOMPARE(active_test::readName(work.folder), cp1251::encode(QStringLiteral("Длинная")));
    QCOMPARE(question_bank::readLineCount(work.folder), 84);
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Длинная"));
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), QStringLiteral("Длинная"));
    QVERIFY(program.topics().isVisible());
    QVERIFY(!program.main().isEnabled());
    widget<QPushButton>(program.topics(), "exitButton").click();
    QVERIFY(program.main().isEnabled());
    QCOMPARE(program.enabledButtons(),
             (QStringList{QStringLiteral("Создать"), QStringLiteral("Корректировать"),
                          QStringLiteral("Пароль"), QStringLiteral("Темы"),
                          QStringLiteral("Журнал"), QStringLiteral("Тестировать"),
                          QStringLiteral("О программе"), QStringLiteral("Статистика"),
                          QStringLiteral("Настройка"), QStringLiteral("Генератор"),
                          QStringLiteral("Справка"), QStringLiteral("Выход")}));
}

void TopicsWindowsTest::choosingAMissingTopicFileChangesNothing() {
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"Active", 1}, {"Gone", 2}}, {2, 3});
    active_test::writeName(work.folder, "Active");
    QFile::remove(work.file(QStringLiteral("dannye2.dat")));
    Program program(work);
    program.start();
    const QByteArray bank = work.bytes(QStringLiteral("danye.dat"));
    const QByteArray lines = work.bytes(QStringLiteral("kv.dat"));
    ModalDriver driver;
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
    driver.thenAccept();
    widget<QPushButton>(program.topics(), "chooseButton").click();
    QCOMPARE(driver.seen.last().text, QStringLiteral("File not found: dannye2.dat"));
    QCOMPARE(driver.seen.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), bank);
    QCOMPARE(work.bytes(QStringLiteral("kv.dat")), lines);
    QCOMPARE(active_test::readName(work.folder), "Active");
    QCOMPARE(program.state.activeTestName, "Active");
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Active"));
}

void TopicsWindowsTest::messagesWithoutSelection_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("message");
    QTest::addRow("choose") << QStringLiteral("chooseButton") << false
                            << QStringLiteral("Вы не выбрали тему.");
    QTest::addRow("delete") << QStringLiteral("deleteButton") << false
                            << QStringLiteral("Вы не выбрали тему для удаления");
    QTest::addRow("add") << QStringLiteral("addButton") << false
                         << QStringLiteral("Вы не выбрали тему для добавления");
    QTest::addRow("save") << QStringLiteral("saveButton") << false
                          << QStringLiteral("Вы не добавили тему для сохранения");
    // Save has two refusals: with nothing selected it says that no topic was added, and with a
    // topic selected but no merge begun it says that Add was not pressed.
    QTest::addRow("save before add") << QStringLiteral("saveButton") << true
                                     << QStringLiteral("Вы не нажали кнопку \"Добавить\"");
}

void TopicsWindowsTest::messagesWithoutSelection() {
    QFETCH(QString, button);
    QFETCH(bool, selected);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"T1", 1}, {"T2", 2}}, {2, 2});
    active_test::writeName(work.folder, "T1");
    Program program(work);
    program.start();
    ModalDriver driver;
    program.openTopics(driver);
    // As after a deletion: the focus on a button and no entry selected.
    widget<QPushButton>(program.topics(), "exitButton").setFocus();
    program.topics().refreshList();
    if (selected) {
        widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
    }
    QStringList files;
    for (const QString& name : QDir(work.dir.path()).entryList(QDir::Files)) {
        files << name + QLatin1Char('=') + QString::fromLatin1(work.bytes(name).toHex());
    }
    driver.thenAccept();
    program.topics().findChild<QPushButton*>(button)->click();
    QCOMPARE(driver.seen.last().text, message);
    QVERIFY(driver.unexpected.isEmpty());
    QStringList after;
    for (const QString& name : QDir(work.dir.path()).entryList(QDir::Files)) {
        after << name + QLatin1Char('=') + QString::fromLatin1(work.bytes(name).toHex());
    }
    QCOMPARE(after, files);
    QVERIFY(!program.topics().mergeInProgress());
    QVERIFY(!program.state.mergeFlag);
    QVERIFY(widget<QPushButton>(program.topics(), "exitButton").isEnabled());
}

void TopicsWindowsTest::deletingAskedTwiceForTheActiveTest() {
    TempWork work;
    work.writeQuestionCount(3);
    writeLibrary(work, {{"A", 1}, {"B", 2}}, {3, 2});
    active_test::writeName(work.folder, "A");
    question_bank::writeLineCount(work.folder, 21);
    Program program(work);
    program.start();
    ModalDriver driver;
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(0);
    driver.thenAccept().thenAccept();
    widget<QPushButton>(program.topics(), "deleteButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(driver.seen.at(1).text, QStringLiteral("Вы действительно хотите удалить?"));
    QCOMPARE(driver.seen.at(2).text,
             QStringLiteral("Вы удалите активную тему.\n\rДля продолжения тестирования \n\r"
                            "выбирите новую тему"));
    QVERIFY(work.bytes(QStringLiteral("danye.dat")).isEmpty());
    QVERIFY(work.bytes(QStringLiteral("fat.dat")).isEmpty());
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
    QVERIFY(!QFile::exists(work.file(QStringLiteral("dannye1.dat"))));
    QCOMPARE(program.listed(), QStringList{QStringLiteral("B")});
    QVERIFY(program.state.activeTestName.empty());
    QVERIFY(widget<QLabel>(program.main(), "topicLabel").text().isEmpty());
    QCOMPARE(program.main().windowTitle(), QStringLiteral("A"));
    widget<QPushButton>(program.topics(), "exitButton").click();
    QCOMPARE(program.enabledButtons(),
             (QStringList{QStringLiteral("Создать"), QStringLiteral("Темы"),
                          QStringLiteral("Справка"), QStringLiteral("Выход")}));

    // A merge made now is a test at once: its buttons follow it.
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(0);
    widget<QPushButton>(program.topics(), "addButton").click();
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 2);
    NamelessAttempt attempt;
    driver.then(tryWithoutName(attempt, QStringLiteral("C"))).thenAccept();
    widget<QPushButton>(program.topics(), "saveButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(driver.seen.size() - 1).text, kNoName);
    QVERIFY(attempt.fieldEnabled && attempt.openAfterOk);
    QCOMPARE(program.list().back(), (TopicRecord{"C", "dannye3.dat", 3}));
    QCOMPARE(question_bank::readLineCount(work.folder), 14);
    QCOMPARE(program.listed(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    widget<QPushButton>(program.topics(), "exitButton").click();
    QVERIFY(program.enabled(Button::Testing));
    QCOMPARE(program.enabledButtons().size(), 12);
    QCOMPARE(program.main().windowTitle(), QStringLiteral("C"));

    // Deleting the last test leaves an empty list and no active test.
    program.openTopics(driver);
    for (int i = 0; i < 2; ++i) {
        widget<QListWidget>(program.topics(), "topicList").setCurrentRow(0);
        driver.thenAccept();
        if (i == 1) {
            driver.thenAccept();  // C is the active test
        }
        widget<QPushButton>(program.topics(), "deleteButton").click();
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(program.listed().isEmpty());
    QVERIFY(work.bytes(topic_list::kListFile).isEmpty());
    QVERIFY(work.bytes(QStringLiteral("fat.dat")).isEmpty());
}

void TopicsWindowsTest::deletingIsCancelled_data() {
    QTest::addColumn<bool>("escape");
    QTest::addRow("No") << false;
    QTest::addRow("Escape") << true;
}

void TopicsWindowsTest::deletingIsCancelled() {
    QFETCH(bool, escape);
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"A", 1}, {"B", 2}}, {2, 2});
    active_test::writeName(work.folder, "A");
    Program program(work);
    program.start();
    ModalDriver driver;
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(0);
    const QByteArray list = work.bytes(topic_list::kListFile);
    if (escape) {
        driver.thenEscape();
    } else {
        driver.thenNo();
    }
    widget<QPushButton>(program.topics(), "deleteButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(work.bytes(topic_list::kListFile), list);
    QVERIFY(QFile::exists(work.file(QStringLiteral("dannye1.dat"))));
    QCOMPARE(active_test::readName(work.folder), "A");
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 2);
}

void TopicsWindowsTest::deletingTheSecondOfFour() {
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"T1", 1}, {"T2", 2}, {"T3", 3}, {"T4", 4}}, {2, 2, 2, 2});
    active_test::writeName(work.folder, "T1");
    Program program(work);
    program.start();
    ModalDriver driver;
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
    driver.thenAccept();
    widget<QPushButton>(program.topics(), "deleteButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(program.listed(),
             (QStringList{QStringLiteral("T1"), QStringLiteral("T4"), QStringLiteral("T3")}));
    QVERIFY(widget<QListWidget>(program.topics(), "topicList").selectedItems().isEmpty());
    QCOMPARE(program.list().at(1), (TopicRecord{"T4", "dannye4.dat", 4}));
    QVERIFY(!QFile::exists(work.file(QStringLiteral("dannye2.dat"))));
    QCOMPARE(program.state.activeTestName, "T1");
    QCOMPARE(program.enabledButtons().size(), 12);
}

void TopicsWindowsTest::mergingTheActiveTestWithItself() {
    TempWork work;
    writeLibrary(work, {{"Active", 1}}, {3});
    work.writeBytes(QStringLiteral("danye.dat"), work.bytes(QStringLiteral("dannye1.dat")));
    active_test::writeName(work.folder, "Active");
    Program program(work);
    program.start();
    const QByteArray stored = work.bytes(QStringLiteral("dannye1.dat"));
    ModalDriver driver;
    program.openTopics(driver);
    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(0);
    widget<QPushButton>(program.topics(), "addButton").click();
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 6);
    QVERIFY(program.topics().mergeInProgress());
    for (QPushButton* b : {widgetPointer<QPushButton>(program.topics(), "chooseButton"),
                           widgetPointer<QPushButton>(program.topics(), "deleteButton"),
                           widgetPointer<QPushButton>(program.topics(), "exitButton")}) {
        QVERIFY(!b->isEnabled());
    }
    QVERIFY(widget<QPushButton>(program.topics(), "addButton").isEnabled() &&
            widget<QPushButton>(program.topics(), "saveButton").isEnabled());
    QCloseEvent close;
    QApplication::sendEvent(&program.topics(), &close);
    QVERIFY(program.topics().isVisible());

    driver.then(typeName(QStringLiteral("Двойная")));
    widget<QPushButton>(program.topics(), "saveButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    const std::string name = cp1251::encode(QStringLiteral("Двойная"));
    QCOMPARE(program.list(),
             (std::vector<TopicRecord>{{"Active", "dannye1.dat", 1}, {name, "dannye2.dat", 2}}));
    QCOMPARE(question_bank::countQuestions(work.file(QStringLiteral("dannye2.dat"))), 6);
    QCOMPARE(work.bytes(QStringLiteral("dannye2.dat")), stored + stored);
    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), stored);
    QCOMPARE(question_bank::readLineCount(work.folder), 42);
    QCOMPARE(active_test::readName(work.folder), name);
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), QStringLiteral("Двойная"));
    QCOMPARE(program.listed(), (QStringList{QStringLiteral("Active"), QStringLiteral("Двойная")}));
    QVERIFY(!program.state.mergeFlag);
    QVERIFY(program.state.newTestFlag);
    QVERIFY(!program.topics().mergeInProgress());
    QVERIFY(widget<QPushButton>(program.topics(), "exitButton").isEnabled());
    QVERIFY(program.topics().isVisible());
    QVERIFY(!program.main().isEnabled());
    // The keyboard is back in the list, on the new test.
    QTRY_VERIFY_WITH_TIMEOUT(program.topics().isActiveWindow(), 30000);
    QVERIFY(widget<QListWidget>(program.topics(), "topicList").hasFocus());
    QCOMPARE(widget<QListWidget>(program.topics(), "topicList").currentRow(), 1);
}

void TopicsWindowsTest::listChoosesOnEnterAndDoubleClick_data() {
    QTest::addColumn<QString>("way");
    QTest::addRow("Enter") << "Enter";
    QTest::addRow("keypad Enter") << "keypad";
    QTest::addRow("double click") << "double click";
}

void TopicsWindowsTest::listChoosesOnEnterAndDoubleClick() {
    QFETCH(QString, way);
    TempWork work;
    work.writeQuestionCount(1);
    writeLibrary(work, {{"Short", 2}, {"Длинная", 5}}, {3, 12});
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();  // one question: no test at start
    program.start();
    program.openTopics(driver);
    QListWidget* list = widgetPointer<QListWidget>(program.topics(), "topicList");
    list->setFocus();
    list->setCurrentRow(1);
    if (way == QStringLiteral("double click")) {
        const QPoint centre = list->visualItemRect(list->item(1)).center();
        // A double click's first press and release come before the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    } else if (way == QStringLiteral("keypad")) {
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    } else {
        QTest::keyClick(list, Qt::Key_Return);
    }
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), work.bytes(QStringLiteral("dannye5.dat")));
    QCOMPARE(active_test::readName(work.folder), cp1251::encode(QStringLiteral("Длинная")));
    QCOMPARE(question_bank::readLineCount(work.folder), 84);
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), QStringLiteral("Длинная"));
    QVERIFY(program.topics().isVisible());
    QCOMPARE(list->currentRow(), 1);
}

void TopicsWindowsTest::cancelledMergeLeavesEverythingAsBefore_data() {
    QTest::addColumn<QByteArray>("fragment");  // bytes past the bank's last whole question
    QTest::addRow("whole questions") << QByteArray();
    QTest::addRow("a trailing fragment") << QByteArray("left over");
}

// Two additions, then Отмена: the files, the flags and the window are as before the first.
void TopicsWindowsTest::cancelledMergeLeavesEverythingAsBefore() {
    QFETCH(QByteArray, fragment);
    TempWork work;
    writeLibrary(work, {{"Active", 1}, {"Other", 2}}, {3, 2});
    work.writeBytes(QStringLiteral("danye.dat"),
                    work.bytes(QStringLiteral("dannye1.dat")) + fragment);
    active_test::writeName(work.folder, "Active");
    Program program(work);
    program.start();
    const QStringList files{QStringLiteral("danye.dat"),   QStringLiteral("fat.dat"),
                            QStringLiteral("kv.dat"),      QStringLiteral("temy.dat"),
                            QStringLiteral("dannye1.dat"), QStringLiteral("dannye2.dat")};
    QMap<QString, QByteArray> before;
    for (const QString& file : files) {
        before[file] = work.bytes(file);
    }
    ModalDriver driver;
    program.openTopics(driver);
    TopicsWindow& topics = program.topics();
    QVERIFY(!widget<QPushButton>(topics, "cancelMergeButton").isEnabled());
    widget<QListWidget>(topics, "topicList").setCurrentRow(1);
    widget<QPushButton>(topics, "addButton").click();
    widget<QListWidget>(topics, "topicList").setCurrentRow(0);
    widget<QPushButton>(topics, "addButton").click();
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 8);
    QVERIFY(widget<QPushButton>(topics, "cancelMergeButton").isEnabled());
    // Choosing stays off while merging, from the list as from its button.
    widget<QListWidget>(topics, "topicList").setFocus();
    QTest::keyClick(widgetPointer<QListWidget>(topics, "topicList"), Qt::Key_Return);
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 8);

    widget<QPushButton>(topics, "cancelMergeButton").click();
    QVERIFY(driver.unexpected.isEmpty());
    for (const QString& file : files) {
        QCOMPARE(work.bytes(file), before[file]);
    }
    QVERIFY(!topics.mergeInProgress());
    QVERIFY(!program.state.newTestFlag);
    QVERIFY(!program.state.mergeFlag);
    for (QPushButton* b : {widgetPointer<QPushButton>(topics, "chooseButton"),
                           widgetPointer<QPushButton>(topics, "deleteButton"),
                           widgetPointer<QPushButton>(topics, "exitButton"),
                           widgetPointer<QPushButton>(topics, "addButton"),
                           widgetPointer<QPushButton>(topics, "saveButton")}) {
        QVERIFY(b->isEnabled());
    }
    QVERIFY(!widget<QPushButton>(topics, "cancelMergeButton").isEnabled());
    // Nothing is left to save, and a new merge starts from the bank as it is now.
    driver.thenAccept();
    widget<QPushButton>(topics, "saveButton").click();
    QCOMPARE(driver.seen.last().text, QStringLiteral("Вы не нажали кнопку \"Добавить\""));
    widget<QListWidget>(topics, "topicList").setCurrentRow(1);
    widget<QPushButton>(topics, "addButton").click();
    widget<QPushButton>(topics, "cancelMergeButton").click();
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), before[QStringLiteral("danye.dat")]);
    QVERIFY(driver.unexpected.isEmpty());
}

void TopicsWindowsTest::leavingTheTopicsWindow() {
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"T1", 1}}, {2});
    Program program(work);
    program.start();
    ModalDriver driver;
    program.openTopics(driver);
    QVERIFY(program.topics().isVisible());
    QCOMPARE(program.topics().windowTitle(), QStringLiteral("Темы"));
    QCOMPARE(widget<QPushButton>(program.topics(), "chooseButton").text().remove(QLatin1Char('&')),
             QStringLiteral("\"ОК\"  Выбор темы"));
    QCOMPARE(widget<QPushButton>(program.topics(), "chooseButton").toolTip(),
             QStringLiteral("Выделите тему из списка\nщелчком левой клавиши мыши.\nНажмите на "
                            "кнопку. Тема станет активной."));
    QVERIFY(!program.topics().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A window manager's close outside a merge is Выход.
    program.topics().close();
    QVERIFY(!program.topics().isVisible());
    QVERIFY(program.main().isEnabled());
    QVERIFY(driver.unexpected.isEmpty());
}

// What the window manager is told about a window the disabled main window waits for.
struct Stacking {
    bool aboveMain = false;   // its transient parent is the main window
    bool dialogType = false;  // a type whose transient parent the X11 platform passes on
    bool noParent = false;    // not a child of the main window, so not disabled with it
};

Stacking stackingOf(const Program& program, QWidget* window) {
    // A widget has no window handle until its native window exists. Both pointers are tested
    // before use, so a missing handle gives false and fails the check instead of crashing.
    QWindow* handle = window->windowHandle();
    QWindow* mainHandle = program.main().windowHandle();
    return {handle && mainHandle && handle->transientParent() == mainHandle,
            handle && handle->type() == Qt::Dialog, window->parentWidget() == nullptr};
}

// A failed check ends this helper but is still counted against the running test. It is called
// outside the driver's answers, once the dialogs are closed.
void verifyStacking(const Stacking& stacking) {
    QVERIFY(stacking.aboveMain);
    QVERIFY(stacking.dialogType);
    QVERIFY(stacking.noParent);
}

// The guard, the topics window and the test-name dialog of a merge, each while it is shown and
// the main window is disabled, and the topics window again when it is shown a second time.
void TopicsWindowsTest::waitedForWindowsStayAboveTheMainWindow() {
    TempWork work;
    work.writeQuestionCount(2);
    writeLibrary(work, {{"T1", 1}, {"T2", 2}}, {2, 2});
    active_test::writeName(work.folder, "T1");
    Program program(work);
    program.start();
    program.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.main(), 30000));
    ModalDriver driver;
    Stacking guard;
    driver.then([&](QWidget* dialog) {
        guard = stackingOf(program, dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();  // no password set
    });
    program.click(Button::Topics);
    QVERIFY(QTest::qWaitForWindowActive(&program.topics(), 30000));
    QVERIFY(!program.main().isEnabled());
    verifyStacking(guard);
    verifyStacking(stackingOf(program, &program.topics()));

    widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
    widget<QPushButton>(program.topics(), "addButton").click();
    Stacking nameDialog;
    driver.then([&](QWidget* dialog) {
        nameDialog = stackingOf(program, dialog);
        typeName(QStringLiteral("Merged"))(dialog);
    });
    widget<QPushButton>(program.topics(), "saveButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    verifyStacking(nameDialog);

    widget<QPushButton>(program.topics(), "exitButton").click();
    QVERIFY(program.main().isEnabled());
    program.openTopics(driver);
    verifyStacking(stackingOf(program, &program.topics()));
}

void TopicsWindowsTest::focusedListSelectsItsFirstEntry_data() {
    QTest::addColumn<bool>("byTab");
    QTest::addRow("Tab from Выход") << true;
    QTest::addRow("setFocus") << false;
}

// With nothing selected (as after a deletion), the entry the focused list shows as current is
// the one chosen.
void TopicsWindowsTest::focusedListSelectsItsFirstEntry() {
    QFETCH(bool, byTab);
    TempWork work;
    work.writeQuestionCount(1);
    writeLibrary(work, {{"First", 3}, {"Second", 4}}, {2, 5});
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();  // one question: no test at start
    program.start();
    program.openTopics(driver);
    TopicsWindow& topics = program.topics();
    widget<QPushButton>(topics, "exitButton").setFocus();
    topics.refreshList();
    QVERIFY(widget<QListWidget>(topics, "topicList").selectedItems().isEmpty());
    if (byTab) {
        QTest::keyClick(widgetPointer<QPushButton>(topics, "exitButton"), Qt::Key_Tab);
    } else {
        widget<QListWidget>(topics, "topicList").setFocus();
    }
    QVERIFY(widget<QListWidget>(topics, "topicList").hasFocus());
    QCOMPARE(widget<QListWidget>(topics, "topicList").currentRow(), 0);
    widget<QPushButton>(topics, "chooseButton").click();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);  // the start's message and the guard
    QCOMPARE(active_test::readName(work.folder), "First");
    QCOMPARE(work.bytes(QStringLiteral("danye.dat")), work.bytes(QStringLiteral("dannye3.dat")));
    QCOMPARE(program.main().windowTitle(), QStringLiteral("First"));
}

void TopicsWindowsTest::escapeLeavesTheTestUnnamed_data() {
    QTest::addColumn<QString>("saved");  // what the name dialog is shown for
    QTest::addColumn<bool>("closeBox");  // the window manager's close instead of Escape
    QTest::addRow("correction") << QStringLiteral("correction") << false;
    QTest::addRow("new test") << QStringLiteral("new") << false;
    QTest::addRow("new test, close box") << QStringLiteral("new") << true;
    QTest::addRow("merge") << QStringLiteral("merge") << false;
}

// Leaving the test-name dialog without OK writes no stored copy and no list; only a correction
// keeps its active test, since nothing names the questions of a new or merged test.
void TopicsWindowsTest::escapeLeavesTheTestUnnamed() {
    QFETCH(QString, saved);
    QFETCH(bool, closeBox);
    const bool correction = saved == QLatin1String("correction");
    TempWork work;
    writeLibrary(work, {{"Old", 1}, {"Other", 2}}, {2, 3});
    work.writeBytes(QStringLiteral("danye.dat"), work.bytes(QStringLiteral("dannye1.dat")));
    active_test::writeName(work.folder, "Old");
    Program program(work);
    program.start();
    const QByteArray stored1 = work.bytes(QStringLiteral("dannye1.dat"));
    const QByteArray stored2 = work.bytes(QStringLiteral("dannye2.dat"));
    const QByteArray list = work.bytes(topic_list::kListFile);
    const QByteArray activeFile = work.bytes(QStringLiteral("fat.dat"));

    ModalDriver driver;
    QString label;
    QWidget* buddy = nullptr;
    bool fieldEnabled = true;
    auto leave = [&](QWidget* dialog) {
        if (auto* nameLabel = dialog->findChild<QLabel*>()) {
            label = nameLabel->text().remove(QLatin1Char('&'));
            buddy = nameLabel->buddy();
        }
        fieldEnabled = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->isEnabled();
        if (closeBox) {
            QCloseEvent close;
            QApplication::sendEvent(dialog, &close);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    };
    if (saved == QLatin1String("merge")) {
        program.openTopics(driver);
        widget<QListWidget>(program.topics(), "topicList").setCurrentRow(1);
        widget<QPushButton>(program.topics(), "addButton").click();
        driver.then(leave);
        widget<QPushButton>(program.topics(), "saveButton").click();
    } else {
        driver.thenPassword(QString());
        program.click(correction ? Button::Correct : Button::Create);
        program.testText().setPlainText(typedQuestion(7, QStringLiteral("2")));
        driver.then(leave);
        program.click(Button::Save);
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(!program.nameDialog().isVisible());
    QCOMPARE(label, QStringLiteral("Имя теста:"));
    QCOMPARE(buddy, widgetPointer<QLineEdit>(program.nameDialog(), "nameField"));
    QCOMPARE(fieldEnabled, !correction);
    QVERIFY(widget<QLineEdit>(program.nameDialog(), "nameField").isEnabled());

    QCOMPARE(work.bytes(QStringLiteral("dannye1.dat")), stored1);
    QCOMPARE(work.bytes(QStringLiteral("dannye2.dat")), stored2);
    QCOMPARE(work.bytes(topic_list::kListFile), list);
    QVERIFY(!program.state.mergeFlag);
    // danye.dat keeps what was saved: the typed question, or both tests' questions.
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)),
             saved == QLatin1String("merge") ? 5 : 1);
    const QString shownName = correction ? QStringLiteral("Old") : QString();
    QCOMPARE(widget<QLabel>(program.main(), "topicLabel").text(), shownName);
    QCOMPARE(program.main().windowTitle(), shownName);
    QCOMPARE(program.panel(Button::Correct).isEnabledTo(&program.main()), correction);
    if (correction) {
        QCOMPARE(work.bytes(QStringLiteral("fat.dat")), activeFile);
        QCOMPARE(program.state.activeTestName, "Old");
    } else {
        QVERIFY(work.bytes(QStringLiteral("fat.dat")).isEmpty());
        QVERIFY(program.state.activeTestName.empty());
    }
}

QTEST_MAIN(TopicsWindowsTest)
#include "tst_topics_windows.moc"
