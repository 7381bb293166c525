// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics and journal windows on the offscreen platform, opened from the main window over
// fixture files, with clearing behind their password guards and a confirmation, keeping a dated
// copy of the cleared file.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "modal_driver.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "testing/results_files.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// Both guards' refusal is compared with this text whole, so the leading blanks and the line break
// count as much as the words.
const QString kWrongPassword =
    QStringLiteral("           Забыли пароль?\n           Повторите заново.");

// The program over a bank of two questions, started, with its statistics and journal at hand.
struct Program : RunningProgram {
    // The base is built first, then the bank is written, and only then does start() run, so the
    // program meets two questions from its first moment. Results files are a test's own business:
    // write them before constructing Program if the start should find them.
    explicit Program(TempWork& work) : RunningProgram(work) {
        work.writeQuestionCount(2);
        start();
    }
    StatisticsWindow& statistics() const { return *forms().statistics; }
    JournalWindow& journal() const { return *forms().journal; }
};

// Each row is the question, "y" or "n" for a right or wrong answer, and the date. All three are
// indexed, so a shorter row breaks the precondition. The file is replaced, not extended: a second
// call in the same test leaves just the new rows.
void writeStatistics(TempWork& work, const QList<QStringList>& rows) {
    std::vector<QByteArray> records;
    for (const QStringList& row : rows) {
        records.push_back(StatisticsRecord{1, cp1251::encode(row[0]), cp1251::encode(row[1]),
                                           cp1251::encode(row[2])}
                              .encode());
    }
    record_file::rewrite(work.file(results_files::kStatisticsFile), records);
}

// Each row is the date, the name and the grade. The grade goes in as text, unchecked, which is
// what lets statisticsFailures store an empty one.
void writeJournal(TempWork& work, const QList<QStringList>& rows) {
    std::vector<QByteArray> records;
    for (const QStringList& row : rows) {
        records.push_back(
            JournalRecord{cp1251::encode(row[0]), cp1251::encode(row[1]), cp1251::encode(row[2])}
                .encode());
    }
    record_file::rewrite(work.file(results_files::kJournalFile), records);
}

// Question A: 1 right, 1 wrong; B: all right; C: 1 wrong.
void writeSampleStatistics(TempWork& work) {
    writeStatistics(
        work, {{QStringLiteral("Вопрос A"), QStringLiteral("y"), QStringLiteral("01.09.2026")},
               {QStringLiteral("Вопрос B"), QStringLiteral("y"), QStringLiteral("01.09.2026")},
               {QStringLiteral("Вопрос A"), QStringLiteral("n"), QStringLiteral("02.09.2026")},
               {QStringLiteral("Вопрос C"), QStringLiteral("n"), QStringLiteral("15.09.2026")}});
}

void writeSampleJournal(TempWork& work) {
    writeJournal(work,
                 {{QStringLiteral("01.09.2026"), QStringLiteral("Иванов"), QStringLiteral("5")},
                  {QStringLiteral("02.09.2026"), QStringLiteral("Петров"), QStringLiteral("4")},
                  {QStringLiteral("16.09.2026"), QStringLiteral("Сидоров"), QStringLiteral("4")}});
}

const QString kConfirmation = QStringLiteral("Подтверждение");
// The 3 is the number of rows in writeSampleJournal and the date is the fake calendar's day when a
// test does not set another, so a change to either must be repeated here.
const QString kJournalQuestion = QStringLiteral(
    "Удалить из журнала оценок 3 записи?\n"
    "Копия журнала останется в файле ocenka2-2026-12-22.dat.");
// The count is of answers, four in writeSampleStatistics, and not of the three different
// questions.
const QString kStatisticsQuestion = QStringLiteral(
    "Удалить из статистики 4 записи об ответах на вопросы?\n"
    "Копия статистики останется в файле statistika2-2026-12-22.dat.");

// Answers the confirmation before clearing: "yes" presses Да, "no" Нет, "escape" and "enter"
// press those keys on the box; any other answer queues nothing.
void answerConfirmation(ModalDriver& driver, const QString& answer) {
    if (answer == QStringLiteral("yes")) {
        driver.then([](QWidget* dialog) {
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        });
    } else if (answer == QStringLiteral("no")) {
        driver.thenNo();
    } else if (answer == QStringLiteral("escape")) {
        driver.then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    } else if (answer == QStringLiteral("enter")) {
        driver.then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    }
}

// Every name in the working folder that looks like a dated copy.
QStringList copies(const TempWork& work) {
    // The pattern wants a date after a hyphen anywhere in the name, so "ocenka2.dat" is passed
    // over while "ocenka2-2027-03-08-2.dat" is found. AllEntries brings in folders too, which
    // unwritableCopyClearsNothing relies on, and the sort by name gives the tests a fixed order to
    // compare.
    return QDir(work.folder.path())
        .entryList({QStringLiteral("*-20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]*")},
                   QDir::AllEntries | QDir::System, QDir::Name);
}

// The journal or the statistics window, not shown, with its list filled from the files.
struct ResultsWindow {
    ResultsWindow(Program& program, bool journal)
        : fileName(journal ? results_files::kJournalFile : results_files::kStatisticsFile),
          clear(journal ? widgetPointer<PanelButton>(program.journal(), "clearButton")
                        : widgetPointer<PanelButton>(program.statistics(), "clearButton")),
          list(journal ? widgetPointer<QPlainTextEdit>(program.journal(), "journalList")
                       : widgetPointer<QPlainTextEdit>(program.statistics(), "questionList")) {
        if (journal) {
            program.journal().fill();
        } else {
            widget<PanelButton>(program.statistics(), "computeButton").click();
        }
    }
    QString fileName;
    PanelButton* clear;
    QPlainTextEdit* list;
};

// Matches toPlainText(), which parts lines with a single '\n'; there is none after the last line.
QString list(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// The window draws 215 characters after computing and 213 after ordering, so the expected length
// also tells which of the two filled the list.
QString separator(int length) {
    return QString(length, QLatin1Char('_'));
}

// The texts of the statistics window that its computation sets.
QStringList labelTexts(const StatisticsWindow& form) {
    QStringList texts;
    for (const QLabel* label :
         {widgetPointer<QLabel>(form, "questionsHeading"),
          widgetPointer<QLabel>(form, "journalPeriod"),
          widgetPointer<QLabel>(form, "knowledgeQuality"), widgetPointer<QLabel>(form, "meanGrade"),
          widgetPointer<QLabel>(form, "fivesCount"), widgetPointer<QLabel>(form, "foursCount"),
          widgetPointer<QLabel>(form, "threesCount"), widgetPointer<QLabel>(form, "twosCount")}) {
        texts << label->text();
    }
    return texts;
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds each test the rows of the slot
// with the same name plus _data. Every test makes its own TempWork and Program, so no files or
// window state pass from one to another.
class ResultsWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statisticsShowsFiguresAndOrders();
    void statisticsOfEmptyFiles();
    void emptiedJournalEmptiesMeanOnly();
    void statisticsFailures_data();
    void statisticsFailures();
    void clearingStatistics_data();
    void clearingStatistics();
    void journalListsGrades();
    void journalMissingFileIsNotShown();
    void clearingJournal_data();
    void clearingJournal();
    void failedClearingKeepsWhatIsShown();
    void windowsOpenAwayFromClearing_data();
    void windowsOpenAwayFromClearing();
    void secondClearingWritesNextCopy_data();
    void secondClearingWritesNextCopy();
    void unwritableCopyClearsNothing_data();
    void unwritableCopyClearsNothing();
    void failuresLeaveNoWaitCursor_data();
    void failuresLeaveNoWaitCursor();
    void exportAndAnalysisByAccelerator_data();
    void exportAndAnalysisByAccelerator();
};

void ResultsWindowsTest::statisticsShowsFiguresAndOrders() {
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    StatisticsWindow& form = program.statistics();
    QCOMPARE(widget<QLabel>(form, "journalHeading").text(),
             QStringLiteral("Статистика оценок в журнале"));
    widget<QLabel>(form, "journalPeriod").setText(QStringLiteral("earlier range"));
    widget<QLabel>(form, "fivesCount").setText(QStringLiteral("9"));
    widget<QPlainTextEdit>(form, "questionList").setPlainText(QStringLiteral("earlier list"));

    QStringList onOpening;
    QString computed, ordered;
    QStringList labels;
    int pointSize = 0;
    ModalDriver driver;
    driver.then([&](QWidget*) {
        onOpening = labelTexts(form) << widget<QPlainTextEdit>(form, "questionList").toPlainText();
        widget<PanelButton>(form, "computeButton").click();
        computed = widget<QPlainTextEdit>(form, "questionList").toPlainText();
        labels = labelTexts(form);
        pointSize = widget<QPlainTextEdit>(form, "questionList").font().pointSize();
        widget<PanelButton>(form, "orderButton").click();
        ordered = widget<QPlainTextEdit>(form, "questionList").toPlainText();
        widget<QPushButton>(form, "exitButton").click();
    });
    program.click(Button::Statistics);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.first().title, QStringLiteral("Статистика"));
    QVERIFY(!form.isVisible());

    QCOMPARE(onOpening, (QStringList{QStringLiteral("Статистика ответов на вопросы"),
                                     QStringLiteral("earlier range"), QStringLiteral(""),
                                     QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                     QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    QCOMPARE(computed,
             list({QStringLiteral("Вопрос A"), QStringLiteral("Ответили  50%"), separator(215),
                   QStringLiteral("Вопрос C"), QStringLiteral("Ответили  0%"), separator(215)}));
    QCOMPARE(pointSize, 10);
    QCOMPARE(
        labels,
        (QStringList{QStringLiteral("Статистика ответов на вопросы с  01.09.2026  по  15.09.2026"),
                     QStringLiteral("с   01.09.2026  по  16.09.2026"),
                     QStringLiteral("Качество знаний - 100%"),
                     QStringLiteral("Средний балл - 4,33"), QStringLiteral("1"),
                     QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}));
    QCOMPARE(ordered,
             list({QStringLiteral("Вопрос C"), QStringLiteral("Ответили  0%"), separator(213),
                   QStringLiteral("Вопрос A"), QStringLiteral("Ответили  50%"), separator(213)}));
    QCOMPARE(program.state.statisticsTable.entries.size(), std::size_t(3));
}

void ResultsWindowsTest::statisticsOfEmptyFiles() {
    TempWork work;  // a fresh installation: both files empty
    Program program(work);
    StatisticsWindow& form = program.statistics();
    QStringList labels;
    QString memo;
    ModalDriver driver;
    driver.then([&](QWidget*) {
        widget<PanelButton>(form, "computeButton").click();
        labels = labelTexts(form);
        memo = widget<QPlainTextEdit>(form, "questionList").toPlainText();
        widget<QPushButton>(form, "exitButton").click();
    });
    program.click(Button::Statistics);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(memo, QStringLiteral("    Нет данных опроса"));
    QCOMPARE(labels, (QStringList{QStringLiteral("Статистика ответов на вопросы"),
                                  QStringLiteral("-  нет оценок в журнале."), QStringLiteral(""),
                                  QStringLiteral(""), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(program.state.statisticsTable.entries.empty());
}

void ResultsWindowsTest::emptiedJournalEmptiesMeanOnly() {
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    StatisticsWindow& form = program.statistics();
    widget<PanelButton>(form, "computeButton").click();
    QCOMPARE(widget<QLabel>(form, "meanGrade").text(), QStringLiteral("Средний балл - 4,33"));
    results_files::emptyJournal(work.folder);
    widget<PanelButton>(form, "computeButton").click();
    QVERIFY(widget<QLabel>(form, "meanGrade").text().isEmpty());
    QCOMPARE(widget<QLabel>(form, "knowledgeQuality").text(),
             QStringLiteral("Качество знаний - 100%"));
    QCOMPARE(widget<QLabel>(form, "journalPeriod").text(),
             QStringLiteral("-  нет оценок в журнале."));
    QCOMPARE(widget<QLabel>(form, "foursCount").text(), QStringLiteral("0"));
}

void ResultsWindowsTest::statisticsFailures_data() {
    // The column listShown tells how far the computation gets before failing. A missing statistics
    // file stops it before the list changes; trouble with the journal comes after the new list and
    // heading are already up.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listShown");
    QTest::addRow("missing statistics file") << "statistics"
                                             << "File not found: statistika2.dat" << false;
    QTest::addRow("missing journal file") << "journal"
                                          << "File not found: ocenka2.dat" << true;
    // This row matches neither removal branch in the test: the failure comes from the second
    // journal row, which is written with an empty grade for all three cases.
    QTest::addRow("empty grade") << "grade"
                                 << "'' is not a valid integer value" << true;
}

void ResultsWindowsTest::statisticsFailures() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(bool, listShown);
    TempWork work;
    writeSampleStatistics(work);
    writeJournal(work,
                 {{QStringLiteral("01.09.2026"), QStringLiteral("Иванов"), QStringLiteral("2")}});
    Program program(work);
    StatisticsWindow& form = program.statistics();
    widget<PanelButton>(form, "computeButton").click();
    const QStringList before = labelTexts(form);
    const QString firstList = widget<QPlainTextEdit>(form, "questionList").toPlainText();

    writeStatistics(
        work, {{QStringLiteral("Вопрос D"), QStringLiteral("n"), QStringLiteral("20.09.2026")}});
    writeJournal(work,
                 {{QStringLiteral("20.09.2026"), QStringLiteral("Иванов"), QStringLiteral("5")},
                  {QStringLiteral("21.09.2026"), QStringLiteral("Петров"), QStringLiteral("")}});
    if (failure == QStringLiteral("statistics")) {
        QFile::remove(work.file(results_files::kStatisticsFile));
    } else if (failure == QStringLiteral("journal")) {
        QFile::remove(work.file(results_files::kJournalFile));
    }
    ModalDriver driver;
    driver.thenAccept();
    widget<PanelButton>(form, "computeButton").click();
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, message);
    QStringList after = labelTexts(form);
    if (listShown) {
        QCOMPARE(
            widget<QPlainTextEdit>(form, "questionList").toPlainText(),
            list({QStringLiteral("Вопрос D"), QStringLiteral("Ответили  0%"), separator(215)}));
        QCOMPARE(after.takeFirst(),
                 QStringLiteral("Статистика ответов на вопросы с  20.09.2026  по  20.09.2026"));
        QCOMPARE(after, before.mid(1));
    } else {
        QCOMPARE(widget<QPlainTextEdit>(form, "questionList").toPlainText(), firstList);
        QCOMPARE(after, before);
        QCOMPARE(program.state.statisticsTable.entries.size(), std::size_t(3));
    }
}

void ResultsWindowsTest::clearingStatistics_data() {
    // An empty confirmation means that the password is refused, so the second dialog is the
    // refusal and not the question.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("cleared");
    QTest::addRow("right password, Да") << "tiger"
                                        << "yes" << true;
    QTest::addRow("right password, Нет") << "tiger"
                                         << "no" << false;
    QTest::addRow("right password, Escape") << "tiger"
                                            << "escape" << false;
    QTest::addRow("right password, Enter") << "tiger"
                                           << "enter" << false;
    // A capital letter, and in the next row a trailing blank, are enough for refusal: the entry is
    // compared exactly, without trimming or folding case.
    QTest::addRow("wrong password") << "Tiger"
                                    << "" << false;
    QTest::addRow("password with a blank") << "tiger "
                                           << "" << false;
}

void ResultsWindowsTest::clearingStatistics() {
    QFETCH(QString, entry);
    QFETCH(QString, confirmation);
    QFETCH(bool, cleared);
    TempWork work;
    work.setPassword("tiger");
    writeSampleStatistics(work);
    writeSampleJournal(work);
    const QByteArray statistics = work.bytes(results_files::kStatisticsFile);
    const QByteArray journal = work.bytes(results_files::kJournalFile);
    Program program(work);
    StatisticsWindow& form = program.statistics();
    widget<PanelButton>(form, "computeButton").click();
    const QStringList before = labelTexts(form);
    const QString list = widget<QPlainTextEdit>(form, "questionList").toPlainText();

    ModalDriver driver;
    driver.thenPassword(entry);
    const bool asked = !confirmation.isEmpty();
    if (asked) {
        answerConfirmation(driver, confirmation);
    } else {
        driver.thenAccept();
    }
    widget<PanelButton>(form, "clearButton").click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.first().title, QStringLiteral("Статистика"));
    QCOMPARE(work.bytes(results_files::kJournalFile), journal);
    QVERIFY(widget<QLineEdit>(*program.forms().statisticsGuard, "passwordField").text().isEmpty());
    if (!cleared) {
        if (asked) {
            QCOMPARE(driver.seen.at(1).title, kConfirmation);
            QCOMPARE(driver.seen.at(1).text, kStatisticsQuestion);
        } else {
            QCOMPARE(driver.seen.at(1).text, kWrongPassword);
            QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
        }
        QCOMPARE(work.bytes(results_files::kStatisticsFile), statistics);
        QVERIFY(copies(work).isEmpty());
        QCOMPARE(labelTexts(form), before);
        QCOMPARE(widget<QPlainTextEdit>(form, "questionList").toPlainText(), list);
        return;
    }
    QCOMPARE(driver.seen.at(1).title, kConfirmation);
    QCOMPARE(driver.seen.at(1).text, kStatisticsQuestion);
    QVERIFY(program.fakes.tone.beeps.empty());
    QCOMPARE(copies(work), QStringList{QStringLiteral("statistika2-2026-12-22.dat")});
    QCOMPARE(work.bytes(QStringLiteral("statistika2-2026-12-22.dat")), statistics);
    QVERIFY(QFile::exists(work.file(results_files::kStatisticsFile)));
    QCOMPARE(work.bytes(results_files::kStatisticsFile), QByteArray());
    QVERIFY(widget<QPlainTextEdit>(form, "questionList").toPlainText().isEmpty());
    QCOMPARE(labelTexts(form),
             (QStringList{QStringLiteral(""), before[1], QStringLiteral(""), QStringLiteral("")} +
              before.mid(4)));

    // The table keeps the last computation until Статистика is pressed again.
    widget<PanelButton>(form, "orderButton").click();
    QVERIFY(widget<QPlainTextEdit>(form, "questionList")
                .toPlainText()
                .startsWith(QStringLiteral("Вопрос C")));
    widget<PanelButton>(form, "computeButton").click();
    QCOMPARE(widget<QPlainTextEdit>(form, "questionList").toPlainText(),
             QStringLiteral("    Нет данных опроса"));
    QCOMPARE(labelTexts(form).mid(1), before.mid(1));
}

void ResultsWindowsTest::journalListsGrades() {
    TempWork work;
    writeJournal(
        work, {{QStringLiteral("21.12.2006"), QStringLiteral("Иванов Петя"), QStringLiteral("5")},
               {QStringLiteral("22.12.2006"), QStringLiteral(""), QStringLiteral("3")}});
    Program program(work);
    ModalDriver driver;
    int pointSize = 0;
    driver.thenPassword(QString()).then([&](QWidget* dialog) {
        pointSize = widget<QPlainTextEdit>(program.journal(), "journalList").font().pointSize();
        widget<QPushButton>(*dialog, "exitButton").click();
    });
    program.click(Button::Journal);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("     Журнал оценок"));
    QCOMPARE(driver.seen.at(1).text,
             list({QStringLiteral("21.12.2006 ----- Иванов Петя-------------------5"),
                   QStringLiteral("22.12.2006 ----- ?? ?\?-------------------------3")}));
    QCOMPARE(pointSize, 10);
    QVERIFY(!program.journal().isVisible());

    // An empty journal shows the window with an empty list.
    results_files::emptyJournal(work.folder);
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Journal);
    QCOMPARE(driver.seen.size(), 4);
    QVERIFY(driver.seen.last().text.isEmpty());
}

void ResultsWindowsTest::journalMissingFileIsNotShown() {
    TempWork work;
    writeJournal(work,
                 {{QStringLiteral("21.12.2006"), QStringLiteral("Иванов"), QStringLiteral("5")}});
    Program program(work);
    widget<QPlainTextEdit>(program.journal(), "journalList")
        .setPlainText(QStringLiteral("earlier"));
    QFile::remove(work.file(results_files::kJournalFile));
    ModalDriver driver;
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Journal);
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.at(1).text, QStringLiteral("File not found: ocenka2.dat"));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(widget<QPlainTextEdit>(program.journal(), "journalList").toPlainText().isEmpty());
}

void ResultsWindowsTest::clearingJournal_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("cleared");
    QTest::addRow("right password, Да") << "учитель"
                                        << "yes" << true;
    QTest::addRow("right password, Нет") << "учитель"
                                         << "no" << false;
    QTest::addRow("right password, Escape") << "учитель"
                                            << "escape" << false;
    QTest::addRow("right password, Enter") << "учитель"
                                           << "enter" << false;
    // One letter short of the password, so a comparison that accepts a matching beginning would
    // fail here.
    QTest::addRow("wrong password") << "учител"
                                    << "" << false;
}

void ResultsWindowsTest::clearingJournal() {
    QFETCH(QString, entry);
    QFETCH(QString, confirmation);
    QFETCH(bool, cleared);
    TempWork work;
    work.setPassword(cp1251::encode(QStringLiteral("учитель")));
    writeSampleJournal(work);
    writeSampleStatistics(work);
    const QByteArray journal = work.bytes(results_files::kJournalFile);
    const QByteArray statistics = work.bytes(results_files::kStatisticsFile);
    Program program(work);
    JournalWindow& window = program.journal();

    QString listAfterGuard;
    bool openAfterGuard = false;
    ModalDriver driver;
    driver.thenPassword(QStringLiteral("учитель")).then([&](QWidget*) {
        widget<PanelButton>(window, "clearButton").click();
        listAfterGuard = widget<QPlainTextEdit>(window, "journalList").toPlainText();
        openAfterGuard = window.isVisible();
        widget<QPushButton>(window, "exitButton").click();
    });
    driver.thenPassword(entry);
    const bool asked = !confirmation.isEmpty();
    if (asked) {
        answerConfirmation(driver, confirmation);
    } else {
        driver.thenAccept();
    }
    program.click(Button::Journal);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 4);
    QCOMPARE(driver.seen.at(2).title, QStringLiteral("Очистка журнала оценок"));
    QVERIFY(openAfterGuard);
    QCOMPARE(work.bytes(results_files::kStatisticsFile), statistics);
    if (!cleared) {
        if (asked) {
            QCOMPARE(driver.seen.at(3).title, kConfirmation);
            QCOMPARE(driver.seen.at(3).text, kJournalQuestion);
            QVERIFY(program.fakes.tone.beeps.empty());
        } else {
            QCOMPARE(driver.seen.at(3).text, kWrongPassword);
            QCOMPARE(program.fakes.tone.beeps.size(), std::size_t(1));
        }
        QCOMPARE(work.bytes(results_files::kJournalFile), journal);
        QVERIFY(copies(work).isEmpty());
        QCOMPARE(listAfterGuard.count(QLatin1Char('\n')), 2);
        return;
    }
    QCOMPARE(driver.seen.at(3).title, kConfirmation);
    QCOMPARE(driver.seen.at(3).text, kJournalQuestion);
    QVERIFY(listAfterGuard.isEmpty());
    QCOMPARE(work.bytes(results_files::kJournalFile), QByteArray());
    QCOMPARE(copies(work), QStringList{QStringLiteral("ocenka2-2026-12-22.dat")});
    QCOMPARE(work.bytes(QStringLiteral("ocenka2-2026-12-22.dat")), journal);

    // The next filling shows only sessions finished after the clear.
    results_files::appendJournalEntry(work.folder,
                                      {"23.12.2006", cp1251::encode(QStringLiteral("Новый")), "4"});
    driver.thenPassword(QStringLiteral("учитель")).thenAccept();
    program.click(Button::Journal);
    QCOMPARE(driver.seen.last().text,
             QStringLiteral("23.12.2006 ----- Новый-------------------------4"));
}

// A folder in a results file's place cannot be replaced by an empty file, even for root.
void ResultsWindowsTest::failedClearingKeepsWhatIsShown() {
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    auto blockFile = [&work](const QString& name) {
        QVERIFY(QFile::remove(work.file(name)));
        QVERIFY(QDir(work.folder.path()).mkdir(name));
    };

    StatisticsWindow& form = program.statistics();
    widget<PanelButton>(form, "computeButton").click();
    const QStringList labels = labelTexts(form);
    const QString statisticsList = widget<QPlainTextEdit>(form, "questionList").toPlainText();
    blockFile(results_files::kStatisticsFile);
    ModalDriver driver;
    driver.thenPassword(QString()).thenAccept();
    widget<PanelButton>(form, "clearButton").click();
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen[1].title, QStringLiteral("Ошибка"));
    QVERIFY2(driver.seen[1].text.contains(results_files::kStatisticsFile),
             qPrintable(driver.seen[1].text));
    QCOMPARE(labelTexts(form), labels);
    QCOMPARE(widget<QPlainTextEdit>(form, "questionList").toPlainText(), statisticsList);

    JournalWindow& window = program.journal();
    QString journalList;
    QString listAfterGuard;
    driver.thenPassword(QString()).then([&](QWidget*) {
        journalList = widget<QPlainTextEdit>(window, "journalList").toPlainText();
        blockFile(results_files::kJournalFile);
        widget<PanelButton>(window, "clearButton").click();
        listAfterGuard = widget<QPlainTextEdit>(window, "journalList").toPlainText();
        widget<QPushButton>(window, "exitButton").click();
    });
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Journal);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 6);
    QCOMPARE(driver.seen[5].title, QStringLiteral("Ошибка"));
    QCOMPARE(journalList.count(QLatin1Char('\n')), 2);
    QCOMPARE(listAfterGuard, journalList);
}

void ResultsWindowsTest::windowsOpenAwayFromClearing_data() {
    QTest::addColumn<bool>("journal");
    QTest::addRow("journal") << true;
    QTest::addRow("statistics") << false;
}

// With the empty password of a new installation, Space, Space, Enter right after opening must not
// clear anything, however the window was left the last time.
void ResultsWindowsTest::windowsOpenAwayFromClearing() {
    QFETCH(bool, journal);
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    const QByteArray journalBytes = work.bytes(results_files::kJournalFile);
    const QByteArray statisticsBytes = work.bytes(results_files::kStatisticsFile);
    Program program(work);
    QWidget* harmless =
        journal
            ? static_cast<QWidget*>(widgetPointer<QPlainTextEdit>(program.journal(), "journalList"))
            : static_cast<QWidget*>(
                  widgetPointer<PanelButton>(program.statistics(), "computeButton"));
    PanelButton* clear = journal ? widgetPointer<PanelButton>(program.journal(), "clearButton")
                                 : widgetPointer<PanelButton>(program.statistics(), "clearButton");

    QList<QWidget*> focusOnOpening;
    bool clearIsDefault = true;
    ModalDriver driver;
    auto slip = [&](QWidget* dialog) {
        const bool active = QTest::qWaitForWindowActive(dialog, 30000);
        QWidget* focus = active ? QApplication::focusWidget() : nullptr;
        focusOnOpening << focus;
        clearIsDefault = clear->isDefault() || clear->autoDefault();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(focus ? focus : dialog, key);
        }
        clear->setFocus();  // left on Очистить this time
        static_cast<QDialog*>(dialog)->accept();
    };
    const Button opens = journal ? Button::Journal : Button::Statistics;
    for (int opening = 0; opening < 2; ++opening) {
        if (journal) {
            driver.thenPassword(QString());
        }
        driver.then(slip);
        program.click(opens);
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(focusOnOpening, (QList<QWidget*>{harmless, harmless}));
    QVERIFY(!clearIsDefault);
    QCOMPARE(work.bytes(results_files::kJournalFile), journalBytes);
    QCOMPARE(work.bytes(results_files::kStatisticsFile), statisticsBytes);
    QVERIFY(copies(work).isEmpty());
}

void ResultsWindowsTest::secondClearingWritesNextCopy_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<QString>("secondQuestion");
    // Besides the new name ending in -2, the question for a single record needs the singular "1
    // запись", where the samples of 3 and 4 take "записи".
    QTest::addRow("journal") << true
                             << "Удалить из журнала оценок 1 запись?\n"
                                "Копия журнала останется в файле ocenka2-2027-03-08-2.dat.";
    QTest::addRow("statistics")
        << false
        << "Удалить из статистики 1 запись об ответах на вопросы?\n"
           "Копия статистики останется в файле statistika2-2027-03-08-2.dat.";
}

void ResultsWindowsTest::secondClearingWritesNextCopy() {
    QFETCH(bool, journal);
    QFETCH(QString, secondQuestion);
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    program.fakes.calendar.day = QDate(2027, 3, 8);  // the copies are named for the calendar's day
    ResultsWindow window(program, journal);
    const QString stem = QFileInfo(window.fileName).completeBaseName();
    const QString firstCopy = stem + QStringLiteral("-2027-03-08.dat");
    const QString secondCopy = stem + QStringLiteral("-2027-03-08-2.dat");
    auto clearWithYes = [&] {
        ModalDriver driver;
        driver.thenPassword(QString());
        answerConfirmation(driver, QStringLiteral("yes"));
        window.clear->click();
        [&] {
            QCOMPARE(driver.pending(), std::size_t(0));
            QVERIFY(driver.unexpected.isEmpty());
        }();
        return driver.seen.last().text;
    };

    const QByteArray first = work.bytes(window.fileName);
    clearWithYes();
    if (journal) {
        writeJournal(
            work, {{QStringLiteral("08.03.2027"), QStringLiteral("Новиков"), QStringLiteral("3")}});
    } else {
        writeStatistics(work, {{QStringLiteral("Вопрос D"), QStringLiteral("y"),
                                QStringLiteral("08.03.2027")}});
    }
    const QByteArray second = work.bytes(window.fileName);
    QCOMPARE(clearWithYes(), secondQuestion);
    QCOMPARE(copies(work), (QStringList{secondCopy, firstCopy}));
    QCOMPARE(work.bytes(firstCopy), first);
    QCOMPARE(work.bytes(secondCopy), second);
    QCOMPARE(work.bytes(window.fileName), QByteArray());
}

void ResultsWindowsTest::unwritableCopyClearsNothing_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<QString>("copy");
    QTest::addRow("journal") << true << "ocenka2-2026-12-22.dat";
    QTest::addRow("statistics") << false << "statistika2-2026-12-22.dat";
}

// A folder that appears at the copy's name while the teacher reads the question cannot be
// replaced by the copy, even for root: the file keeps its bytes and the message says why.
void ResultsWindowsTest::unwritableCopyClearsNothing() {
    QFETCH(bool, journal);
    QFETCH(QString, copy);
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    ResultsWindow window(program, journal);
    const QByteArray bytes = work.bytes(window.fileName);
    const QString listBefore = window.list->toPlainText();

    ModalDriver driver;
    driver.thenPassword(QString());
    driver.then([&](QWidget* dialog) {
        QDir(work.folder.path()).mkdir(copy);
        qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
    });
    driver.thenAccept();
    window.clear->click();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 3);
    QVERIFY2(driver.seen[1].text.contains(copy), qPrintable(driver.seen[1].text));
    QCOMPARE(driver.seen[2].title, QStringLiteral("Ошибка"));
    const QString message = driver.seen[2].text;
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл ") + copy +
                                QStringLiteral(": ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\nФайл ") + window.fileName +
                              QStringLiteral(" не очищен.")),
             qPrintable(message));
    QCOMPARE(work.bytes(window.fileName), bytes);
    QVERIFY(QFileInfo(work.file(copy)).isDir());
    QCOMPARE(copies(work), QStringList{copy});
    QCOMPARE(window.list->toPlainText(), listBefore);
}

void ResultsWindowsTest::failuresLeaveNoWaitCursor_data() {
    QTest::addColumn<QString>("step");
    QTest::addRow("statistics") << "statistics";
    QTest::addRow("journal") << "journal";
    QTest::addRow("clearing") << "clearing";
}

// Статистика, the journal's fill and clearing show the wait cursor while they read and copy;
// when one fails, the cursor is back before its message comes up.
void ResultsWindowsTest::failuresLeaveNoWaitCursor() {
    QFETCH(QString, step);
    TempWork work;
    writeSampleStatistics(work);
    writeSampleJournal(work);
    Program program(work);
    ModalDriver driver;
    bool waitingAtError = true;
    const auto atError = [&](QWidget* dialog) {
        waitingAtError = QGuiApplication::overrideCursor() != nullptr;
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    if (step == QStringLiteral("statistics")) {
        QFile::remove(work.file(results_files::kStatisticsFile));
        driver.then(atError);
        widget<PanelButton>(program.statistics(), "computeButton").click();
    } else if (step == QStringLiteral("journal")) {
        QFile::remove(work.file(results_files::kJournalFile));
        driver.thenPassword(QString()).then(atError);
        program.click(Button::Journal);
    } else {
        ResultsWindow window(program, true);
        driver.thenPassword(QString());
        driver.then([&](QWidget* dialog) {
            QDir(work.folder.path()).mkdir(QStringLiteral("ocenka2-2026-12-22.dat"));
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        });
        driver.then(atError);
        window.clear->click();
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.last().title, QStringLiteral("Ошибка"));
    QVERIFY(!waitingAtError);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void ResultsWindowsTest::exportAndAnalysisByAccelerator_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("asked");
    QTest::addRow("journal CSV") << true << int(Qt::Key_V) << QStringLiteral("csv");
    QTest::addRow("journal PDF") << true << int(Qt::Key_P) << QStringLiteral("pdf");
    QTest::addRow("statistics CSV") << false << int(Qt::Key_V) << QStringLiteral("csv");
    QTest::addRow("statistics PDF") << false << int(Qt::Key_P) << QStringLiteral("pdf");
    // The letter is the Cyrillic А, given by its Unicode value; Qt::Key_A is the Latin letter,
    // 0x41, and would be a different accelerator.
    QTest::addRow("statistics analysis") << false << 0x0410 /* А */ << QStringLiteral("analysis");
}

// The export and analysis buttons each ask for their own action, also by Alt and their letter.
void ResultsWindowsTest::exportAndAnalysisByAccelerator() {
    QFETCH(bool, journal);
    QFETCH(int, key);
    QFETCH(QString, asked);
    TempWork work;
    Program program(work);
    QStringList requests;
    auto ask = [&requests](const char* what) {
        return [&requests, what] { requests << QString::fromLatin1(what); };
    };
    QDialog* window = nullptr;
    if (journal) {
        program.journal().setRequests({.exportCsv = ask("csv"), .exportPdf = ask("pdf")});
        window = &program.journal();
    } else {
        program.statistics().setRequests({.showItemAnalysis = ask("analysis"),
                                          .exportCsv = ask("csv"),
                                          .exportPdf = ask("pdf")});
        window = &program.statistics();
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window, 30000));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(key), QString(QChar(key)).toLower(),
                        Qt::AltModifier);
    // A shortcut presses the button animated: the click comes a moment later.
    QTRY_COMPARE_WITH_TIMEOUT(requests, QStringList{asked}, 30000);
    QVERIFY(window->isVisible());
    window->hide();
}

// Creates the QApplication that widgets need and runs the slots. The .moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ResultsWindowsTest)
#include "tst_results_windows.moc"
