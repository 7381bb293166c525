// SPDX-License-Identifier: GPL-3.0-or-later
// One test's whole road through the real windows, from a new working folder: a password, a
// typed and named test, its settings, a student's session, then the statistics and the journal.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "password/password_change_dialog.h"
#include "results/journal_window.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/testing_window.h"
#include "topics/topic_list.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"

namespace {

using Button = RunningProgram::Button;

const QString kPassword = QStringLiteral("учитель");

// Three questions whose right answer is the first one.
QString testText() {
    QStringList lines;
    for (const char* capital : {"Москва", "Париж", "Рим"}) {
        lines << QStringLiteral("Столица? ") + QString::fromUtf8(capital)
              << QString::fromUtf8(capital) << QStringLiteral("Лондон") << QStringLiteral("Осло")
              << QStringLiteral("Мадрид") << QStringLiteral("1") << QStringLiteral("n");
    }
    return lines.join(QLatin1Char('\n'));
}

void typeSettings(QWidget* dialog) {
    auto* settings = qobject_cast<SettingsDialog*>(dialog);
    QVERIFY(settings);
    widget<QLineEdit>(*settings, "questionCountField").setText(QStringLiteral("3"));
    widget<QLineEdit>(*settings, "excellentField").setText(QStringLiteral("3-3"));
    widget<QLineEdit>(*settings, "goodField").setText(QStringLiteral("2-2"));
    widget<QLineEdit>(*settings, "satisfactoryField").setText(QStringLiteral("1-1"));
    widget<QLineEdit>(*settings, "unsatisfactoryField").setText(QStringLiteral("0-0"));
    widget<QPushButton>(*settings, "okButton").click();
}

}  // namespace

class RoadOfATestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromTypingToStatistics();
};

void RoadOfATestTest::fromTypingToStatistics() {
    TempWork work;
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();  // a new folder has no questions yet
    program.start();

    // The first password: the installed one is empty.
    driver.then([](QWidget* dialog) {
        auto* change = qobject_cast<PasswordChangeDialog*>(dialog);
        QVERIFY(change);
        widget<QLineEdit>(*change, "passwordField").setText(kPassword);
        widget<QLineEdit>(*change, "confirmationField").setText(kPassword);
        widget<QPushButton>(*change, "okButton").click();
    });
    program.click(Button::Password);

    // Создать, type three questions, Сохранить and name the test.
    driver.thenPassword(kPassword);
    program.click(Button::Create);
    QVERIFY(program.testText().isEnabled());
    program.testText().setPlainText(testText());
    driver.then(typeName(QStringLiteral("География")));
    program.click(Button::Save);
    QCOMPARE(program.main().windowTitle(), QStringLiteral("География"));
    QCOMPARE(question_bank::countQuestions(question_bank::bankPath(work.folder)), 3);
    QCOMPARE(question_bank::readLineCount(work.folder), 21);
    QCOMPARE(topic_list::read(work.folder).size(), std::size_t(1));
    QVERIFY(program.enabled(Button::Settings));

    // Настройка behind the password: three questions per student, one right answer a grade.
    driver.thenPassword(kPassword).then(typeSettings);
    program.click(Button::Settings);
    const auto settings = settings_files::readTestSettings(work.folder);
    QVERIFY(settings.has_value());
    QCOMPARE(settings->grade4Range, std::string("2-2"));

    // A student sits it: questions in bank order, answers in place (nothing scripted), the
    // second one answered wrong, so the grade is 4 and the review follows.
    program.click(Button::Testing);
    TestingWindow& testing = *program.forms().testing;
    QCOMPARE(testing.windowTitle(), QStringLiteral("География"));
    driver.then(typeName(QStringLiteral("Иванов")));
    auto& startButton = widget<QPushButton>(testing, "startButton");
    auto& questionText = widget<QPlainTextEdit>(testing, "questionText");
    startButton.click();
    for (const char* answer : {"answerRadio1", "answerRadio2", "answerRadio1"}) {
        widget<QRadioButton>(testing, answer).click();
        widget<QPushButton>(testing, "nextButton").click();
    }
    QCOMPARE(widget<QPlainTextEdit>(testing, "gradeField").toPlainText(), QStringLiteral("4"));
    QVERIFY(questionText.toPlainText().contains(QStringLiteral("Столица? Париж")));
    widget<QPushButton>(testing, "correctAnswersButton").click();
    QCOMPARE(questionText.toPlainText(), QStringLiteral("Все"));
    QVERIFY(startButton.isEnabled());
    testing.close();

    // The records the session left.
    const auto statistics = results_files::readStatistics(work.folder);
    QCOMPARE(statistics.size(), std::size_t(3));
    QCOMPARE(statistics[1].outcome, std::string("n"));
    QCOMPARE(statistics[1].sessionDate, std::string("22.12.2026"));
    const auto journal = results_files::readJournal(work.folder);
    QCOMPARE(journal.size(), std::size_t(1));
    QCOMPARE(journal[0].studentName, cp1251::encode(QStringLiteral("Иванов")));
    QCOMPARE(journal[0].grade, std::string("4"));

    // Статистика: the wrongly answered question at 0 %, one four in the journal figures.
    driver.then([](QWidget* window) {
        auto* statisticsWindow = qobject_cast<StatisticsWindow*>(window);
        QVERIFY(statisticsWindow);
        widget<PanelButton>(*statisticsWindow, "computeButton").click();
        const QString list =
            widget<QPlainTextEdit>(*statisticsWindow, "questionList").toPlainText();
        QVERIFY2(list.contains(QStringLiteral("Столица? Париж")), qPrintable(list));
        QVERIFY2(!list.contains(QStringLiteral("Столица? Рим")), qPrintable(list));
        QCOMPARE(widget<QLabel>(*statisticsWindow, "foursCount").text(), QStringLiteral("1"));
        statisticsWindow->close();
    });
    program.click(Button::Statistics);

    // Журнал behind the password: the student's line.
    driver.thenPassword(kPassword).then([](QWidget* window) {
        auto* journalWindow = qobject_cast<JournalWindow*>(window);
        QVERIFY(journalWindow);
        const QString lines = widget<QPlainTextEdit>(*journalWindow, "journalList").toPlainText();
        QVERIFY2(lines.contains(QStringLiteral("Иванов")), qPrintable(lines));
        QVERIFY2(lines.trimmed().endsWith(QStringLiteral("4")), qPrintable(lines));
        journalWindow->close();
    });
    program.click(Button::Journal);

    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(program.fakes.tone.beeps.empty());
}

QTEST_MAIN(RoadOfATestTest)
#include "tst_road_of_a_test.moc"
