// SPDX-License-Identifier: GPL-3.0-or-later
// The program without a mouse: a student's whole session by key events alone, F1 in every
// window, Ctrl+Tab out of the test text field, and the accelerators of the main and testing
// windows.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <vector>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "modal_driver.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "paper/too_few_tasks_message.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "program_windows_list.h"
#include "results/journal_guard.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_files.h"
#include "settings/settings_guard.h"
#include "testing/results_files.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widget_lookup.h"
#include "widgets/message_dialog.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

// A working folder with three questions (right answers 1, 1+3+4 and 3), three per student,
// one right answer a grade, and an active test; the program is built over it. Tests that open
// modal dialogs answer them with a ModalDriver of their own.
struct KeyboardProgram {
    KeyboardProgram() : program(work) {
        work.writeQuestions(sampleQuestions({1, 134, 3}));
        question_bank::writeLineCount(work.folder, 21);
        settings_files::saveTestSettings(work.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
        settings_files::saveTimeSettings(work.folder, {});
        work.writeActiveTestNames({"Math"});
        program.start();
    }

    TempWork work;
    RunningProgram program;
};

QWidget* focused() {
    return QApplication::focusWidget();
}

// One key on whatever has the keyboard focus. Letters beyond ASCII (the Cyrillic accelerators)
// are sent with their key code alone, as a keyboard sends them with Alt held.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused();
    QVERIFY2(target, "no widget has the keyboard focus");
    if (key > 0x7f && key < Qt::Key_Escape) {
        QTest::sendKeyEvent(QTest::Click, target, key, QString(), modifiers);
    } else {
        QTest::keyClick(target, key, modifiers);
    }
}

// The letter a caption's '&' marks, in upper case; empty without one.
QString acceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return caption[i + 1].toUpper();
        }
    }
    return {};
}

// The key code Alt is pressed with for a caption's accelerator letter.
Qt::Key keyOf(const QString& caption) {
    return Qt::Key(acceleratorOf(caption).at(0).unicode());
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void studentsRoadByKeysAlone();
    void helpKeyInEveryWindow();
    void ctrlTabLeavesTestText();
    void acceleratorsAreUnique_data();
    void acceleratorsAreUnique();
};

// From the main window to the journal line: one key per chosen answer and Enter per question.
void KeyboardTest::studentsRoadByKeysAlone() {
    KeyboardProgram run;
    ModalDriver driver;
    MainWindow& main = run.program.main();
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main, 30000));

    // Тестировать by its accelerator (a button pressed so shows itself pressed for a moment)
    // opens the testing window with the start focused, once Enter has closed the notice that
    // without a password students can reach every teacher function.
    driver.then([](QWidget* notice) { QTest::keyClick(notice, Qt::Key_Return); });
    press(keyOf(widget<PanelButton>(main, "testingButton").text()), Qt::AltModifier);
    TestingWindow& testing = *run.program.forms().testing;
    QTRY_VERIFY_WITH_TIMEOUT(testing.isVisible(), 30000);
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.seen.at(0).text.startsWith(QStringLiteral("Пароль не задан.")));
    QVERIFY(QTest::qWaitForWindowActive(&testing, 30000));
    auto* startButton = widgetPointer<QPushButton>(testing, "startButton");
    auto& questionText = widget<QPlainTextEdit>(testing, "questionText");
    QCOMPARE(focused(), startButton);

    // Enter starts; the name is typed into the field that has the focus, Enter closes.
    bool typedInField = false;
    driver.then([&typedInField](QWidget* dialog) {
        auto* names = qobject_cast<StudentNameDialog*>(dialog);
        QVERIFY(names);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), widgetPointer<QLineEdit>(*names, "nameField"), 30000);
        QTest::keyClicks(focused(), QStringLiteral("Ivanov"));
        press(Qt::Key_Return);
        typedInField = true;
    });
    press(Qt::Key_Return);
    QVERIFY(typedInField);
    QTRY_VERIFY_WITH_TIMEOUT(testing.isActiveWindow(), 30000);
    QCOMPARE(focused(), widgetPointer<QRadioButton>(testing, "answerRadio1"));

    // Question 1: answer 1. Question 2 (check boxes): 1, 3 and 4. Question 3: 2, which is wrong.
    const QList<QList<Qt::Key>> answers = {
        {Qt::Key_1}, {Qt::Key_1, Qt::Key_3, Qt::Key_4}, {Qt::Key_2}};
    for (int question = 0; question < answers.size(); ++question) {
        QVERIFY(questionText.toPlainText().startsWith(
            QStringLiteral("Вопрос %1 из 3\n").arg(question + 1)));
        for (Qt::Key key : answers[question]) {
            press(key);
        }
        press(Qt::Key_Return);
    }
    QCOMPARE(widget<QPlainTextEdit>(testing, "gradeField").toPlainText(), QStringLiteral("4"));

    // The review of the wrong answer, then Enter ends it; one more Enter starts nobody, and Tab
    // reaches the start for the next one.
    QCOMPARE(focused(), widgetPointer<QPushButton>(testing, "correctAnswersButton"));
    QVERIFY(questionText.toPlainText().endsWith(QStringLiteral("Question 3\nВаш ответ: B3")));
    QCOMPARE(widget<QPlainTextEdit>(testing, "answerText1").toPlainText(), QStringLiteral("C3"));
    press(Qt::Key_Return);
    QCOMPARE(questionText.toPlainText(), QStringLiteral("Все"));
    press(Qt::Key_Return);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(startButton->isEnabled());
    press(Qt::Key_Tab);
    QCOMPARE(focused(), startButton);

    // Выход by its accelerator closes the window.
    press(keyOf(widget<QPushButton>(testing, "exitButton").text()), Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!testing.isVisible(), 30000);

    QCOMPARE(results_files::readJournal(run.work.folder),
             (std::vector<JournalRecord>{{"22.12.2026", "Ivanov", "4"}}));
    std::vector<std::string> outcomes;
    for (const StatisticsRecord& record : results_files::readStatistics(run.work.folder)) {
        outcomes.push_back(record.outcome);
    }
    QCOMPARE(outcomes, (std::vector<std::string>{"y", "y", "n"}));
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
}

// F1 shows the help from every window; over a modal window the help is modal too, so that it
// can be read there, and it is not modal when shown over the main window afterwards. The
// dialogs are shown modal as they are when the program opens them.
void KeyboardTest::helpKeyInEveryWindow() {
    KeyboardProgram run;
    Forms& forms = run.program.forms();
    HelpWindow* help = forms.help;
    // The help itself comes last, once it has been shown over every other window.
    std::vector<QWidget*> windows;
    for (const ProgramWindow& entry : kProgramWindows) {
        if (entry.of(forms) != help) {
            windows.push_back(entry.of(forms));
        }
    }
    windows.push_back(help);
    for (QWidget* window : windows) {
        QVERIFY(window);
        const QString name = window->objectName() + QLatin1Char(' ') +
                             QString::fromLatin1(window->metaObject()->className());
        const bool modal = qobject_cast<QDialog*>(window) != nullptr;
        window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        window->show();
        window->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(window, 30000), qPrintable(name));
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_F1);
        QVERIFY2(help->isVisible(), qPrintable(name));
        if (window != help) {
            QCOMPARE(help->isModal(), modal);
        }
        if (modal) {
            QCOMPARE(QApplication::activeModalWidget(), help);
            // F1 again, in the help itself, keeps it usable above the modal window.
            QTest::keyClick(help, Qt::Key_F1);
            QVERIFY(help->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), help);
        }
        help->hide();
        window->hide();
        window->setWindowModality(Qt::NonModal);
    }
    run.program.main().show();
    QTest::keyClick(&run.program.main(), Qt::Key_F1);
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
}

// In edit mode Tab types a tab into the test text; Ctrl+Tab and Ctrl+Shift+Tab leave it.
void KeyboardTest::ctrlTabLeavesTestText() {
    KeyboardProgram run;
    ModalDriver driver;
    MainWindow& main = run.program.main();
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main, 30000));
    driver.thenPassword(QString());
    run.program.click(MainWindow::Button::Create);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), widgetPointer<QPlainTextEdit>(main, "testText"), 30000);

    press(Qt::Key_A);
    press(Qt::Key_Tab);
    press(Qt::Key_B);
    QCOMPARE(widget<QPlainTextEdit>(main, "testText").toPlainText(), QStringLiteral("a\tb"));
    QCOMPARE(focused(), widgetPointer<QPlainTextEdit>(main, "testText"));

    press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(focused() != widgetPointer<QPlainTextEdit>(main, "testText"));
    QVERIFY(focused()->isEnabled());
    widget<QPlainTextEdit>(main, "testText").setFocus();
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(focused() != widgetPointer<QPlainTextEdit>(main, "testText"));
    QCOMPARE(widget<QPlainTextEdit>(main, "testText").toPlainText(), QStringLiteral("a\tb"));
    QVERIFY(driver.unexpected.isEmpty());
}

void KeyboardTest::acceleratorsAreUnique_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("main window") << QStringLiteral("main");
    QTest::addRow("testing window") << QStringLiteral("testing");
    QTest::addRow("student name dialog") << QStringLiteral("studentName");
}

// Every button with a caption and every labelled field or check box has its own letter.
void KeyboardTest::acceleratorsAreUnique() {
    QFETCH(QString, window);
    KeyboardProgram run;
    const Forms& forms = run.program.forms();
    QWidget* form = window == QLatin1String("main")      ? static_cast<QWidget*>(forms.mainWindow)
                    : window == QLatin1String("testing") ? static_cast<QWidget*>(forms.testing)
                                                         : forms.studentName;
    QStringList captions;
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->text().trimmed().isEmpty()) {
            captions << button->text();
        }
    }
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->buddy()) {
            captions << label->text();
        }
    }
    QVERIFY(!captions.isEmpty());
    QStringList letters;
    for (const QString& caption : captions) {
        const QString letter = acceleratorOf(caption);
        QVERIFY2(!letter.isEmpty(), qPrintable(caption + QStringLiteral(": no accelerator")));
        QVERIFY2(!letters.contains(letter), qPrintable(caption + QStringLiteral(": used twice")));
        letters << letter;
    }
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
