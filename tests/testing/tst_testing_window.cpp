// SPDX-License-Identifier: GPL-3.0-or-later
// The testing window on the offscreen platform: whole sessions through the real controls, the
// keyboard focus and clicks on the answers' texts, the checks before the name dialog, the
// countdown and what a screen reader reads of it, closing the window mid-session, pictures.

#include <sys/stat.h>
#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScrollBar>
#include <QtTest>

#include "app/main_window.h"
#include "app/program_state.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "fakes.h"
#include "modal_driver.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_files.h"
#include "testing/remaining_time_label.h"
#include "testing/results_files.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "widget_lookup.h"
#include "widgets/looks.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

const QString kPupil = QStringLiteral("Иванов Петя");

// The testing window's controls, found by their object names as a test sees the window. The
// answers' rows are numbered 1 to 4, as on screen.
struct TestingControls {
    explicit TestingControls(const TestingWindow& window) : form(window) {}

    const TestingWindow& form;
    QPlainTextEdit* const questionText = widgetPointer<QPlainTextEdit>(form, "questionText");
    QLabel* const questionPicture = widgetPointer<QLabel>(form, "questionPicture");
    QLabel* const answersHeading = widgetPointer<QLabel>(form, "answersHeading");
    QPlainTextEdit* const gradeField = widgetPointer<QPlainTextEdit>(form, "gradeField");
    QPushButton* const nextButton = widgetPointer<QPushButton>(form, "nextButton");
    QPushButton* const startButton = widgetPointer<QPushButton>(form, "startButton");
    QPushButton* const correctAnswersButton =
        widgetPointer<QPushButton>(form, "correctAnswersButton");
    QPushButton* const exitButton = widgetPointer<QPushButton>(form, "exitButton");
    RemainingTimeLabel* const remainingTime =
        widgetPointer<RemainingTimeLabel>(form, "remainingTime");
    QLabel* const timeUpNotice = widgetPointer<QLabel>(form, "timeUpNotice");

    QPlainTextEdit* answerText(int n) const { return row<QPlainTextEdit>("answerText", n); }
    QRadioButton* radio(int n) const { return row<QRadioButton>("answerRadio", n); }
    QCheckBox* checkBox(int n) const { return row<QCheckBox>("answerCheckBox", n); }
    QLabel* number(int n) const { return row<QLabel>("answerNumber", n); }

private:
    template <class T>
    T* row(const char* prefix, int n) const {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(n);
        return widgetPointer<T>(form, name.constData());
    }
};

// The working folder and the dialog driver, made before the program and kept until its windows
// are gone.
struct SessionFolder {
    // Members are destroyed in reverse order, so the driver goes before the folder it may still be
    // needed over.
    TempWork work;
    ModalDriver driver;
};

// The program over a working folder with the given questions and settings, its testing window
// open. The random source has nothing scripted: questions come in bank order and every answer
// stays in place.
struct Program : SessionFolder, RunningProgram {
    Program(const std::vector<QuestionRecord>& questions, const std::string& perStudent,
            const std::array<std::string, 4>& ranges, TimeSettingsRecord time = {})
        : RunningProgram(work) {
        work.writeQuestions(questions);
        question_bank::writeLineCount(work.folder, 7 * static_cast<int>(questions.size()));
        settings_files::saveTestSettings(work.folder,
                                         {perStudent, ranges[0], ranges[1], ranges[2], ranges[3]});
        settings_files::saveTimeSettings(work.folder, time);
        work.writeActiveTestNames({"Math"});
        start();
        // Without a password the first session says that students reach teacher functions.
        driver.thenAccept();
        widget<PanelButton>(main(), "testingButton").click();
        driver.seen.clear();
    }

    TestingWindow& testing() const { return *forms().testing; }
    TestingControls controls() const { return TestingControls(testing()); }
    SettingsDialog& settings() const { return *forms().settings; }
    QTimer& timer() const { return widget<QTimer>(settings(), "countdownTimer"); }
    // The text on screen: 1 is the question, 2 to 5 are the answers.
    QString shownText(int n) const {
        const QString name =
            n == 1 ? QStringLiteral("questionText") : QStringLiteral("answerText%1").arg(n - 1);
        return testing().findChild<QPlainTextEdit*>(name)->toPlainText();
    }

    // Начать тестировать, answering the name dialog with name.
    void startSession(const QString& name = kPupil) {
        driver.then(typeName(name));
        controls().startButton->click();
    }

    void chooseRadio(int n) const { controls().radio(n)->click(); }
    void tick(const std::vector<int>& boxes) const {
        for (int box : boxes) {
            controls().checkBox(box)->click();
        }
    }
    void next() const { controls().nextButton->click(); }
    // Дальше from the keyboard: the focus on it, then Space.
    void nextByKeyboard() const {
        controls().nextButton->setFocus();
        QTest::keyClick(controls().nextButton, Qt::Key_Space);
    }
    void clickAnswerText(int n) const {
        QTest::mouseClick(controls().answerText(n)->viewport(), Qt::LeftButton, {}, QPoint(12, 12));
    }
    void ticks(int count) const {
        for (int i = 0; i < count; ++i) {
            testing().tickCountdown();
        }
    }
};

const QString kGradeAwaited =
    QStringLiteral("Ответы сохранены. Оценка появится, когда их примет сервер класса.");
const QString kGradeAwaitsLink =
    QStringLiteral("Ответы сохранены на этом компьютере. Оценка появится, когда связь с "
                   "сервером класса восстановится.");

// A station's testing window over a copy of the test with placeholder keys: 1 for questions 1
// and 3, 12 for question 2 of several right answers. The class's keys are 3, 24 and 1.
struct StationWithoutKeys {
    StationWithoutKeys() {
        work.writeQuestions(sampleQuestions({1, 12, 1}));
        question_bank::writeLineCount(work.folder, 21);
        settings_files::saveTestSettings(work.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
        settings_files::saveTimeSettings(work.folder, {});
        work.writeActiveTestNames({"Math"});
        window.setRequests({
            .askStudentName =
                [this] {
                    whileNaming();
                    state.session.studentName = "Pupil";
                    return nameGiven;
                },
            .recordSession =
                [this](const FinishedSession& finished) {
                    whileKeeping();
                    kept.push_back(finished);
                },
            .gradedElsewhere = true,
        });
        window.show();
    }

    // One session: a radio button for questions 1 and 3, boxes for question 2.
    void sit(int first, const std::vector<int>& second, int third) {
        ui.startButton->click();
        ui.radio(first)->click();
        ui.nextButton->click();
        for (int box : second) {
            ui.checkBox(box)->click();
        }
        ui.nextButton->click();
        ui.radio(third)->click();
        ui.nextButton->click();
    }

    TempWork work;
    FakeServices fakes;
    ProgramState state{work.folder};
    TestingWindow window{state.folder, state, state, fakes.services};
    TestingControls ui{window};
    std::vector<FinishedSession> kept;
    // What happens while the name dialog is open and while a session is being kept.
    std::function<void()> whileNaming = [] {};
    bool nameGiven = true;
    std::function<void()> whileKeeping = [] {};
};

const std::vector<int> kClassKeys{0b0100, 0b1010, 0b0001};

QStringList numbersShown(const TestingWindow& form) {
    QStringList numbers;
    const TestingControls ui(form);
    for (int n = 1; n <= 4; ++n) {
        const QLabel* number = ui.number(n);
        numbers << (number->isVisibleTo(&form) ? number->text() : QStringLiteral("hidden"));
    }
    return numbers;
}

bool radiosShown(const TestingWindow& form) {
    const TestingControls ui(form);
    for (int n = 1; n <= 4; ++n) {
        if (!ui.radio(n)->isVisible() || ui.checkBox(n)->isVisible()) {
            return false;
        }
    }
    return true;
}

bool checkBoxesShown(const TestingWindow& form) {
    const TestingControls ui(form);
    for (int n = 1; n <= 4; ++n) {
        if (ui.radio(n)->isVisible() || !ui.checkBox(n)->isVisible()) {
            return false;
        }
    }
    return true;
}

std::vector<bool> ticked(const TestingWindow& form) {
    std::vector<bool> boxes;
    const TestingControls ui(form);
    for (int n = 1; n <= 4; ++n) {
        boxes.push_back(ui.checkBox(n)->isChecked());
    }
    return boxes;
}

// A countdown of the given minutes. Only the length and the clock's visibility vary between the
// tests; the two flags between them stay on.
TimeSettingsRecord limit(int minutes, bool showClock) {
    return TimeSettingsRecord{minutes, true, true, showClock};
}

}  // namespace

class TestingWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionWithReview();
    void perfectSessionPraises();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void questionTextGrowsWithWindow();
    void keyboardFollowsTheStudent_data();
    void keyboardFollowsTheStudent();
    void answerKeysChooseTickAndGoOn();
    void clickOnAnswerTextTicksItsBox();
    void onlyTheAnswersThereAreShown();
    void failedRecordingLeavesWindowReady_data();
    void failedRecordingLeavesWindowReady();
    void startRefusals_data();
    void startRefusals();
    void countdownShowsTimeAndEndsSession_data();
    void countdownShowsTimeAndEndsSession();
    void closingMidSessionAndTimeOutWhileHidden();
    void withdrawnLimitLetsSessionGoOn();
    void noSettingsAsksTeacherThroughGuard_data();
    void noSettingsAsksTeacherThroughGuard();
    void openingSettingsGivesNoExtraTime();
    void pictures_data();
    void pictures();
    void gradeComesFromTheClass_data();
    void gradeComesFromTheClass();
    void verdictAfterTheNextStartIsNotShown();
    void refusedSessionIsTold();
    void verdictDuringTheNameDialogIsNotShown_data();
    void verdictDuringTheNameDialogIsNotShown();
    void outcomesComeFromTheClass();
    void placeholderGradeIsNeverLeft_data();
    void placeholderGradeIsNeverLeft();
};

void TestingWindowTest::sessionWithReview() {
    Program program(sampleQuestions({1, 134, 3}), "3", {"3-3", "2-2", "1-1", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    QVERIFY(form.isVisible());
    QVERIFY(!form.parentWidget());
    QCOMPARE(form.windowTitle(), QStringLiteral("Math"));
    QVERIFY(!ui.nextButton->isEnabled());
    QVERIFY(!ui.radio(1)->isEnabled());

    program.startSession();
    QCOMPARE(program.driver.seen.size(), 1);
    QCOMPARE(program.driver.seen[0].title, QStringLiteral("Фамилия, имя ученика"));
    QVERIFY(!ui.startButton->isEnabled());
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QCOMPARE(program.shownText(2), QStringLiteral("A1"));
    QCOMPARE(program.shownText(5), QStringLiteral("D1"));
    QVERIFY(radiosShown(form));
    QCOMPARE(numbersShown(form), QStringList({QStringLiteral("1"), QStringLiteral("2"),
                                              QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(ui.radio(1)->accessibleName(), QStringLiteral("Ответ 1: A1"));
    QCOMPARE(ui.questionText->accessibleName(), QStringLiteral("Вопрос"));
    QCOMPARE(ui.gradeField->accessibleName(), QStringLiteral("ОЦЕНКА"));
    QVERIFY(!ui.nextButton->isEnabled());
    // Several radio buttons before Дальше: the last one counts (right).
    program.chooseRadio(3);
    QVERIFY(ui.nextButton->isEnabled());
    program.chooseRadio(1);
    program.next();

    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 2 из 3\nQuestion 2"));
    QVERIFY(checkBoxesShown(form));
    QVERIFY(!ui.radio(1)->isChecked());
    QVERIFY(!ui.nextButton->isEnabled());
    QCOMPARE(ui.checkBox(4)->accessibleName(), QStringLiteral("Ответ 4: D2"));
    program.tick({1, 3});  // two of three: wrong
    program.next();

    QVERIFY(radiosShown(form));
    QVERIFY(!ui.checkBox(1)->isChecked());
    program.chooseRadio(3);
    program.next();

    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));
    QVERIFY(!ui.startButton->isEnabled());
    QVERIFY(ui.correctAnswersButton->isEnabled());
    QVERIFY(!ui.nextButton->isEnabled());
    QVERIFY(!ui.radio(1)->isEnabled());
    QCOMPARE(ui.answersHeading->text(), QStringLiteral("Правильные ответы"));
    // The student's own choice beside the right answers; the numbers go, as the right answers
    // are not in the places they were shown in.
    QCOMPARE(program.shownText(1), QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО "
                                                  "ОТВЕТИЛИ\nQuestion 2\nВаш ответ: A2; C2"));
    QCOMPARE(numbersShown(form), QStringList({QStringLiteral(""), QStringLiteral(""),
                                              QStringLiteral(""), QStringLiteral("")}));
    QCOMPARE(program.shownText(2), QStringLiteral("A2"));
    QCOMPARE(program.shownText(3), QStringLiteral("C2"));
    QCOMPARE(program.shownText(4), QStringLiteral("D2"));
    QVERIFY(program.shownText(5).isEmpty());
    QCOMPARE(ui.answerText(1)->palette().color(QPalette::Text), looks::alertRed());

    ui.correctAnswersButton->click();
    QCOMPARE(program.shownText(1), QStringLiteral("Все"));
    QVERIFY(ui.answersHeading->text().isEmpty());
    QVERIFY(ui.startButton->isEnabled());
    QVERIFY(!ui.correctAnswersButton->isEnabled());
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));

    const auto statistics = results_files::readStatistics(program.work.folder);
    QCOMPARE(statistics.size(), std::size_t(3));
    QCOMPARE(statistics[0].outcome, std::string("y"));
    QCOMPARE(statistics[1].outcome, std::string("n"));
    QCOMPARE(statistics[1].questionText, std::string("Question 2"));
    QCOMPARE(statistics[2].outcome, std::string("y"));
    QCOMPARE(results_files::readJournal(program.work.folder),
             (std::vector<JournalRecord>{{"22.12.2026", cp1251::encode(kPupil), "4"}}));

    // The next session starts black and with an empty grade; the name is asked again.
    program.startSession(QStringLiteral("Second"));
    QCOMPARE(numbersShown(form), QStringList({QStringLiteral("1"), QStringLiteral("2"),
                                              QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(ui.answerText(1)->palette().color(QPalette::Text), QColor(Qt::black));
    QVERIFY(ui.gradeField->toPlainText().isEmpty());
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::perfectSessionPraises() {
    Program program(sampleQuestions({2, 13, 4}), "2", {"2-2", "1-1", "0-0", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    // Questions 3 and 1 are drawn; question 1 shows its answers as 2, 1, 3, 4, question 2 keeps
    // them in place and question 3 shows them as 2, 3, 4, 1.
    program.fakes.random.script = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    program.startSession();
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 2\nQuestion 3"));
    QCOMPARE(program.shownText(2), QStringLiteral("B3"));
    QCOMPARE(program.shownText(4), QStringLiteral("D3"));
    QCOMPARE(program.shownText(5), QStringLiteral("A3"));
    QVERIFY(radiosShown(form));
    program.chooseRadio(3);  // D3, the correct answer 4
    program.next();
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 2 из 2\nQuestion 1"));
    QCOMPARE(program.shownText(2), QStringLiteral("B1"));
    QCOMPARE(program.shownText(3), QStringLiteral("A1"));
    program.chooseRadio(1);  // B1, the correct answer 2
    program.next();
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));
    QCOMPARE(program.shownText(1), QStringLiteral("           Молодец"));
    QVERIFY(ui.startButton->isEnabled());
    QVERIFY(!ui.correctAnswersButton->isEnabled());
    const auto statistics = results_files::readStatistics(program.work.folder);
    QCOMPARE(statistics.size(), std::size_t(2));
    QCOMPARE(statistics[0].questionText, std::string("Question 3"));
    QCOMPARE(statistics[1].questionText, std::string("Question 1"));
    QCOMPARE(statistics[1].outcome, std::string("y"));
    QCOMPARE(results_files::readJournal(program.work.folder).at(0).grade, std::string("5"));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::blankNameIsRefused_data() {
    QTest::addColumn<QString>("blank");
    QTest::addRow("empty") << "";
    QTest::addRow("spaces") << "   ";
    QTest::addRow("tab and no-break space") << QStringLiteral("\t\u00a0");
}

// OK or Enter on a blank name says so and keeps the dialog; the name typed then is the one the
// journal gets, without the spaces around it.
void TestingWindowTest::blankNameIsRefused() {
    QFETCH(QString, blank);
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    bool keptOpen = false;
    bool phaseIdle = false;
    program.driver
        .then([&](QWidget* dialog) {
            auto* names = qobject_cast<StudentNameDialog*>(dialog);
            QVERIFY(names);
            auto& nameField = widget<QLineEdit>(*names, "nameField");
            auto& okButton = widget<QPushButton>(*names, "okButton");
            nameField.setText(blank);
            QTest::keyClick(&nameField, Qt::Key_Return);  // the refusal is answered
            nameField.setText(blank);
            okButton.click();  // ... and again
            keptOpen = names->isVisible();
            phaseIdle = program.state.session.phase == SessionPhase::Idle;
            nameField.setText(QStringLiteral("  ") + kPupil + QStringLiteral(" "));
            okButton.click();
        })
        .thenAccept()
        .thenAccept();
    ui.startButton->click();
    QCOMPARE(program.driver.pending(), std::size_t(0));
    QVERIFY(program.driver.unexpected.isEmpty());
    QVERIFY(keptOpen);
    QVERIFY(phaseIdle);
    QCOMPARE(program.driver.seen.size(), 3);
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(program.driver.seen[i].title, QStringLiteral("Зачёт"));
        QCOMPARE(program.driver.seen[i].text, QStringLiteral("Введите фамилию и имя ученика."));
    }
    QCOMPARE(program.state.session.phase, SessionPhase::Answering);
    program.chooseRadio(1);
    program.next();
    program.chooseRadio(2);
    program.next();
    QCOMPARE(results_files::readJournal(program.work.folder),
             (std::vector<JournalRecord>{{"22.12.2026", cp1251::encode(kPupil), "5"}}));
}

// The question's box takes the room a larger window gives, the answers theirs.
void TestingWindowTest::questionTextGrowsWithWindow() {
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    form.resize(900, 600);
    QTRY_COMPARE_WITH_TIMEOUT(form.size(), QSize(900, 600), 30000);
    QApplication::processEvents();
    const QSize question = ui.questionText->size();
    const int answer = ui.answerText(1)->height();
    form.resize(1300, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(form.size(), QSize(1300, 1000), 30000);
    QApplication::processEvents();
    QVERIFY2(ui.questionText->height() > question.height() + 100,
             qPrintable(
                 QStringLiteral("%1 -> %2").arg(question.height()).arg(ui.questionText->height())));
    QVERIFY(ui.questionText->width() > question.width() + 300);
    QVERIFY(ui.answerText(1)->height() > answer);
}

void TestingWindowTest::keyboardFollowsTheStudent_data() {
    QTest::addColumn<int>("lastAnswer");  // to question 3, whose right answer is 3
    QTest::addColumn<bool>("review");
    // Questions 1 and 2 are always answered right in this test, so the last answer alone decides:
    // 1 leaves two right and a review, 3 makes all three right.
    QTest::addRow("a wrong answer: the review first") << 1 << true;
    QTest::addRow("all right: praise") << 3 << false;
}

// The whole session from the keyboard: after each step the focus is where the student goes on,
// never on Выход, which a second Space would press.
void TestingWindowTest::keyboardFollowsTheStudent() {
    QFETCH(int, lastAnswer);
    QFETCH(bool, review);
    Program program(sampleQuestions({1, 134, 3}), "3", {"3-3", "2-2", "1-1", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    QCOMPARE(form.focusWidget(), ui.radio(1));
    QTest::keyClick(ui.radio(1), Qt::Key_Space);
    QVERIFY(ui.radio(1)->isChecked());
    program.nextByKeyboard();
    // The second question has several right answers: its first check box.
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 2 из 3\nQuestion 2"));
    QCOMPARE(form.focusWidget(), ui.checkBox(1));
    for (QCheckBox* box : {ui.checkBox(1), ui.checkBox(3), ui.checkBox(4)}) {
        QTest::keyClick(box, Qt::Key_Space);
    }
    program.nextByKeyboard();
    QCOMPARE(form.focusWidget(), ui.radio(1));
    program.chooseRadio(lastAnswer);
    program.nextByKeyboard();

    if (review) {
        QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));
        QCOMPARE(form.focusWidget(), ui.correctAnswersButton);
        QTest::keyClick(ui.correctAnswersButton, Qt::Key_Return);
        QCOMPARE(program.shownText(1), QStringLiteral("Все"));
    } else {
        QCOMPARE(program.shownText(1), QStringLiteral("           Молодец"));
    }
    // The keys a student presses after the last step start nobody: the focus rests on the
    // result, and neither Enter there nor Enter anywhere in the window opens the name dialog.
    QCOMPARE(form.focusWidget(), ui.questionText);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(form.focusWidget(), key);
    }
    QTest::keyClick(&form, Qt::Key_Return);
    QCOMPARE(program.driver.seen.size(), 1);
    QVERIFY(program.driver.unexpected.isEmpty());
    QCOMPARE(program.state.session.phase, SessionPhase::Idle);
    QVERIFY(ui.startButton->isEnabled());
    // The next student starts from the keyboard as well: Tab reaches the start.
    QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
    QCOMPARE(form.focusWidget(), ui.startButton);
    program.driver.then(typeName(QStringLiteral("Second")));
    QTest::keyClick(ui.startButton, Qt::Key_Space);
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QCOMPARE(form.focusWidget(), ui.radio(1));
    QVERIFY(program.driver.unexpected.isEmpty());
}

// Digits choose an answer or toggle its box, arrow keys move among the radio buttons, Enter goes
// on only once something is chosen; outside a session the keys change nothing.
void TestingWindowTest::answerKeysChooseTickAndGoOn() {
    Program program(sampleQuestions({1, 134, 3}), "3", {"3-3", "2-2", "1-1", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    const auto key = [&form](Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, which, modifiers);
    };
    // The arrow keys move among the answers of the active window.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form, 30000));
    QCOMPARE(form.focusWidget(), ui.startButton);
    key(Qt::Key_1);
    QVERIFY(!ui.radio(1)->isChecked());
    QCOMPARE(program.state.session.phase, SessionPhase::Idle);

    program.startSession();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 30000);
    key(Qt::Key_Return);  // nothing chosen yet
    key(Qt::Key_5);
    key(Qt::Key_0);
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QVERIFY(!ui.nextButton->isEnabled());
    key(Qt::Key_Down);
    QCOMPARE(form.focusWidget(), ui.radio(2));
    QVERIFY(!ui.radio(2)->isChecked());
    key(Qt::Key_Space);
    key(Qt::Key_Down);  // with one chosen, the choice moves along
    QCOMPARE(form.focusWidget(), ui.radio(3));
    QVERIFY(ui.radio(3)->isChecked());
    key(Qt::Key_1);
    QCOMPARE(form.focusWidget(), ui.radio(1));
    QVERIFY(ui.radio(1)->isChecked());
    QVERIFY(!ui.radio(3)->isChecked());
    key(Qt::Key_Enter);

    QVERIFY(checkBoxesShown(form));
    for (Qt::Key box : {Qt::Key_1, Qt::Key_3, Qt::Key_2, Qt::Key_2, Qt::Key_4}) {
        key(box);
    }
    QCOMPARE(ticked(form), (std::vector<bool>{true, false, true, true}));
    QCOMPARE(form.focusWidget(), ui.checkBox(4));
    key(Qt::Key_Return);

    key(Qt::Key_3, Qt::KeypadModifier);
    QVERIFY(ui.radio(3)->isChecked());
    key(Qt::Key_Return);
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));
    std::vector<std::string> outcomes;
    for (const StatisticsRecord& record : results_files::readStatistics(program.work.folder)) {
        outcomes.push_back(record.outcome);
    }
    QCOMPARE(outcomes, (std::vector<std::string>{"y", "y", "y"}));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::clickOnAnswerTextTicksItsBox() {
    Program program(sampleQuestions({1, 134, 3}), "3", {"3-3", "2-2", "1-1", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    // Before a session the texts tick nothing.
    program.clickAnswerText(1);
    QVERIFY(!ui.radio(1)->isChecked());
    program.startSession();
    program.clickAnswerText(2);
    QVERIFY(ui.radio(2)->isChecked());
    QVERIFY(ui.nextButton->isEnabled());
    QCOMPARE(form.focusWidget(), ui.radio(2));
    program.clickAnswerText(1);  // the right one
    QVERIFY(ui.radio(1)->isChecked());
    QVERIFY(!ui.radio(2)->isChecked());
    program.next();

    // A check box is toggled by each click on its text.
    QVERIFY(checkBoxesShown(form));
    for (int answer : {1, 2, 3, 4, 2}) {
        program.clickAnswerText(answer);
    }
    QCOMPARE(ticked(form), (std::vector<bool>{true, false, true, true}));
    QCOMPARE(form.focusWidget(), ui.checkBox(2));
    QVERIFY(ui.nextButton->isEnabled());
    program.next();
    // The answer's number is as good as its text.
    QTest::mouseClick(ui.number(3), Qt::LeftButton);
    QVERIFY(ui.radio(3)->isChecked());
    program.next();
    // The answers chosen on their texts were scored: all three right.
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));
    QCOMPARE(results_files::readStatistics(program.work.folder).at(1).outcome, std::string("y"));
    // With the session over the texts tick nothing again.
    program.clickAnswerText(1);
    QVERIFY(!ui.radio(1)->isChecked());
    QVERIFY(!ui.nextButton->isEnabled());
    QVERIFY(program.driver.unexpected.isEmpty());
}

// The rows shown: for each of the four, whether its text, number and answer control show.
QList<bool> rowsShown(const TestingWindow& form) {
    const TestingControls ui(form);
    QList<bool> shown;
    for (int n = 1; n <= 4; ++n) {
        const bool control = ui.radio(n)->isVisible() || ui.checkBox(n)->isVisible();
        const bool whole = ui.answerText(n)->isVisible() && ui.number(n)->isVisible() && control;
        const bool none = !ui.answerText(n)->isVisible() && !ui.number(n)->isVisible() && !control;
        if (whole == none) {
            return {};  // a row shown in part
        }
        shown << whole;
    }
    return shown;
}

// A question lacking answers shows only the rows of those it has, and the keys of the others
// choose nothing; a four-answer question after it shows all four again.
void TestingWindowTest::onlyTheAnswersThereAreShown() {
    std::vector<QuestionRecord> questions = sampleQuestions({4, 12, 1});
    questions[0].answer3.clear();
    questions[1].answer3.clear();
    questions[1].answer4.clear();
    Program program(questions, "3", {"3-3", "2-2", "1-1", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    const auto key = [&form](Qt::Key which) {
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, which);
    };
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form, 30000));
    program.startSession();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 30000);

    QCOMPARE(rowsShown(form), (QList<bool>{true, true, true, false}));
    QCOMPARE(program.shownText(4), QStringLiteral("D1"));
    key(Qt::Key_4);
    QVERIFY(!ui.radio(4)->isChecked());
    QVERIFY(!ui.nextButton->isEnabled());
    key(Qt::Key_3);  // D1, the right one
    QVERIFY(ui.radio(3)->isChecked());
    key(Qt::Key_Return);

    QCOMPARE(rowsShown(form), (QList<bool>{true, true, false, false}));
    QVERIFY(ui.checkBox(1)->isVisible() && !ui.checkBox(3)->isVisible());
    key(Qt::Key_3);
    key(Qt::Key_4);
    QCOMPARE(ticked(form), (std::vector<bool>{false, false, false, false}));
    QVERIFY(!ui.nextButton->isEnabled());
    key(Qt::Key_2);
    key(Qt::Key_1);
    QCOMPARE(ticked(form), (std::vector<bool>{true, true, false, false}));
    key(Qt::Key_Return);

    QCOMPARE(rowsShown(form), (QList<bool>{true, true, true, true}));
    QVERIFY(radiosShown(form));
    QCOMPARE(numbersShown(form),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4")}));
    key(Qt::Key_1);
    key(Qt::Key_Return);
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::failedRecordingLeavesWindowReady_data() {
    QTest::addColumn<QString>("gone");  // a results file, or the whole working folder
    QTest::addRow("statistics") << results_files::kStatisticsFile;
    QTest::addRow("journal") << results_files::kJournalFile;
    QTest::addRow("working folder, as with an unmounted stick") << QString();
}

// A session whose results the working folder cannot take is kept, the student sees the grade
// and the review, and the session is recorded once the folder is back.
void TestingWindowTest::failedRecordingLeavesWindowReady() {
    QFETCH(QString, gone);
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"}, limit(5, true));
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    program.chooseRadio(1);
    program.next();
    const QByteArray statistics = program.work.bytes(results_files::kStatisticsFile);
    const QByteArray journal = program.work.bytes(results_files::kJournalFile);
    // A results file or the folder disappears during the session: the finish reports it.
    const QString folder = program.work.dir.path();
    const QString moved = folder + QStringLiteral("-gone");
    if (gone.isEmpty()) {
        QVERIFY(QDir().rename(folder, moved));
    } else {
        QVERIFY(QFile::remove(program.work.file(gone)));
    }
    program.driver.thenAccept();
    program.chooseRadio(1);
    program.next();
    if (gone.isEmpty()) {
        QVERIFY(QDir().rename(moved, folder));
    }
    const QString missing = gone.isEmpty() ? results_files::kStatisticsFile : gone;
    QCOMPARE(program.driver.seen.last().title, QStringLiteral("Информация"));
    const QString message = program.driver.seen.last().text;
    QVERIFY2(message.startsWith(QStringLiteral("Файл %1 не найден").arg(missing)) &&
                 message.contains(QDir::toNativeSeparators(folder)) &&
                 message.endsWith(QStringLiteral("будет записан в рабочую папку, когда она снова "
                                                 "станет доступна.")),
             qPrintable(message));
    // Nothing of the session is recorded yet, in any file.
    for (const auto& [name, before] : {std::pair{results_files::kStatisticsFile, statistics},
                                       std::pair{results_files::kJournalFile, journal}}) {
        if (name != gone) {
            QCOMPARE(program.work.bytes(name), before);
        }
    }
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));
    QVERIFY(!program.timer().isActive());
    QVERIFY(!ui.nextButton->isEnabled());
    QCOMPARE(program.state.session.phase, SessionPhase::Reviewing);
    QVERIFY(ui.correctAnswersButton->isEnabled());

    // The file is back: the next start records the kept session, once.
    if (!gone.isEmpty()) {
        program.work.writeBytes(gone, gone == results_files::kStatisticsFile ? statistics : journal);
    }
    while (program.state.session.phase == SessionPhase::Reviewing) {
        ui.correctAnswersButton->click();
    }
    const auto journalLines = [&] { return results_files::readJournal(program.work.folder).size(); };
    const auto statisticsLines = [&] {
        return results_files::readStatistics(program.work.folder).size();
    };
    const std::size_t journalBefore = static_cast<std::size_t>(journal.size()) / JournalRecord::kSize;
    const std::size_t statisticsBefore =
        static_cast<std::size_t>(statistics.size()) / StatisticsRecord::kSize;
    program.startSession();
    QCOMPARE(journalLines(), journalBefore + 1);
    QCOMPARE(statisticsLines(), statisticsBefore + 2);
    program.chooseRadio(1);
    program.next();
    program.chooseRadio(1);
    program.next();
    while (program.state.session.phase == SessionPhase::Reviewing) {
        ui.correctAnswersButton->click();
    }
    program.startSession();
    QCOMPARE(journalLines(), journalBefore + 2);
    QCOMPARE(statisticsLines(), statisticsBefore + 4);
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::startRefusals_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("title");  // the box shown instead of a session
    QTest::addColumn<QString>("text");
    QTest::addRow("name dialog closed by Escape") << "escape"
                                                  << ""
                                                  << "";
    QTest::addRow("name dialog closed by its close box") << "close box"
                                                         << ""
                                                         << "";
    QTest::addRow("fewer questions than asked")
        << "too few"
        << "Информация"
        << "В тесте меньше вопросов, чем задано в настройке.\n\rОбратитесь к учителю.";
    QTest::addRow("no statistics file") << "statistika2.dat"
                                        << "Ошибка"
                                        << "File not found: statistika2.dat";
    QTest::addRow("no journal file") << "ocenka2.dat"
                                     << "Ошибка"
                                     << "File not found: ocenka2.dat";
    QTest::addRow("no time settings file") << "timdat.dat"
                                           << "Ошибка"
                                           << "File not found: timdat.dat";
    QTest::addRow("grade range no number") << "range"
                                           << "Ошибка"
                                           << "'' is not a valid integer value";
    QTest::addRow("answer code naming no answer")
        << "code"
        << "Ошибка"
        << "Вопрос 3 («Question 3»): правильные ответы указаны как 35, а ответы называются "
           "цифрами от 1 до 4.\nИсправьте этот вопрос теста (Корректировать), и тогда можно "
           "будет начать тестирование.";
}

void TestingWindowTest::startRefusals() {
    QFETCH(QString, cause);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Program program(sampleQuestions({1, 2, 3}), "2", {"2-2", "1-1", "0-0", "0-0"});
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    // A finished session first: a refused start must not record its student again.
    program.startSession(QStringLiteral("Earlier"));
    program.chooseRadio(1);
    program.next();
    program.chooseRadio(2);
    program.next();
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));

    if (cause == QStringLiteral("too few")) {
        question_bank::writeLineCount(program.work.folder, 13);
    } else if (cause == QStringLiteral("code")) {
        program.work.writeQuestions(sampleQuestions({1, 2, 35}));
    } else if (cause == QStringLiteral("range")) {
        settings_files::saveTestSettings(program.work.folder, {"2", "2-2", "1", "0-0", "0-0"});
    } else if (cause.endsWith(QStringLiteral(".dat"))) {
        QFile::remove(program.work.file(cause));
    }
    if (cause == QStringLiteral("escape")) {
        program.driver.thenEscape();
    } else if (cause == QStringLiteral("close box")) {
        program.driver.thenCloseBox();
    } else {
        program.driver.thenAccept();
    }
    ui.startButton->click();
    QCOMPARE(program.driver.pending(), std::size_t(0));
    QVERIFY(program.driver.unexpected.isEmpty());
    const SeenDialog& shown = program.driver.seen.last();
    if (title.isEmpty()) {
        QCOMPARE(shown.title, QStringLiteral("Фамилия, имя ученика"));
    } else {
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.text, text);
    }
    QCOMPARE(program.state.session.phase, SessionPhase::Idle);
    QVERIFY(ui.startButton->isEnabled());
    QVERIFY(!ui.radio(1)->isEnabled());
    QVERIFY(!program.timer().isActive());
    if (QFile::exists(program.work.file(results_files::kJournalFile))) {
        QCOMPARE(results_files::readJournal(program.work.folder).size(), std::size_t(1));
    }
    if (QFile::exists(program.work.file(results_files::kStatisticsFile))) {
        QCOMPARE(results_files::readStatistics(program.work.folder).size(), std::size_t(2));
    }
}

void TestingWindowTest::countdownShowsTimeAndEndsSession_data() {
    QTest::addColumn<bool>("showClock");
    QTest::addRow("clock shown") << true;
    QTest::addRow("clock hidden") << false;
}

void TestingWindowTest::countdownShowsTimeAndEndsSession() {
    QFETCH(bool, showClock);
    Program program(sampleQuestions({1, 2, 3}), "3", {"3-3", "2-2", "1-1", "0-0"},
                    limit(1, showClock));
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    QVERIFY(program.timer().isActive());
    QVERIFY(ui.remainingTime->isVisibleTo(&form));
    QVERIFY(!ui.timeUpNotice->isVisibleTo(&form));

    // The first second comes from the settings dialog's own countdown timer, the others straight
    // from the tick handler.
    QVERIFY(QMetaObject::invokeMethod(&program.timer(), "timeout", Qt::DirectConnection));
    // A screen reader reads the label's name with the time on it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(ui.remainingTime);
    QVERIFY(spoken);
    QStringList shown{ui.remainingTime->text()};
    QStringList heard{spoken->text(QAccessible::Name)};
    for (int i = 1; i < 60; ++i) {
        program.ticks(1);
        shown << ui.remainingTime->text();
        heard << spoken->text(QAccessible::Name);
    }
    if (showClock) {
        QCOMPARE(shown.first(), QStringLiteral("01:00"));
        QCOMPARE(shown[1], QStringLiteral("00:59"));
        QCOMPARE(shown.last(), QStringLiteral("00:01"));
        QCOMPARE(heard.first(), QStringLiteral("Осталось времени 01:00"));
        QCOMPARE(heard[1], QStringLiteral("Осталось времени 00:59"));
        QCOMPARE(heard.last(), QStringLiteral("Осталось времени 00:01"));
    } else {
        QCOMPARE(shown.join(QString()), QString());
        QCOMPARE(heard.first(), QStringLiteral("Осталось времени"));
        QCOMPARE(heard.last(), QStringLiteral("Осталось времени"));
    }
    QCOMPARE(program.state.session.phase, SessionPhase::Answering);
    QVERIFY(program.fakes.tone.beeps.empty());

    program.ticks(1);
    QVERIFY(!program.timer().isActive());
    QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    QVERIFY(ui.timeUpNotice->isVisibleTo(&form));
    QCOMPARE(ui.timeUpNotice->text(), QStringLiteral("Время истекло"));
    QVERIFY(!ui.remainingTime->isVisibleTo(&form));
    // Nothing answered: nothing in the statistics, a 2 in the journal, "Все" at once.
    QVERIFY(results_files::readStatistics(program.work.folder).empty());
    QCOMPARE(results_files::readJournal(program.work.folder).at(0).grade, std::string("2"));
    QCOMPARE(program.shownText(1), QStringLiteral("Все"));
    QVERIFY(ui.startButton->isEnabled());
    QCOMPARE(form.focusWidget(), ui.questionText);
    QCOMPARE(program.state.remainingMinutes, 1);
    QCOMPARE(program.state.remainingSeconds, 1);

    // The next start hides the old notice.
    program.startSession();
    QVERIFY(!ui.timeUpNotice->isVisibleTo(&form));
    QVERIFY(ui.remainingTime->text().isEmpty());
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::closingMidSessionAndTimeOutWhileHidden() {
    Program program(sampleQuestions({1, 2, 3}), "3", {"3-3", "2-2", "1-1", "0-0"}, limit(2, true));
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    program.chooseRadio(1);
    program.next();
    program.chooseRadio(4);  // chosen, Дальше not yet pressed
    program.ticks(5);
    QCOMPARE(ui.remainingTime->text(), QStringLiteral("01:56"));

    ui.exitButton->click();
    QVERIFY(!form.isVisible());
    QVERIFY(ui.remainingTime->text().isEmpty());
    QVERIFY(program.timer().isActive());
    widget<PanelButton>(program.main(), "testingButton").click();
    QVERIFY(form.isVisible());
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 2 из 3\nQuestion 2"));
    QVERIFY(ui.radio(4)->isChecked());
    QVERIFY(ui.nextButton->isEnabled());

    form.close();
    program.ticks(2 * 60 + 1 - 5);
    QVERIFY(!form.isVisible());
    QCOMPARE(program.state.session.phase, SessionPhase::Idle);
    // Only the answered question is recorded; the one on screen is not scored.
    QCOMPARE(results_files::readStatistics(program.work.folder),
             (std::vector<StatisticsRecord>{{1, "Question 1", "y", "22.12.2026"}}));
    QCOMPARE(results_files::readJournal(program.work.folder).size(), std::size_t(1));
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("3"));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::withdrawnLimitLetsSessionGoOn() {
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"}, limit(1, true));
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    // The start's time settings load ticked the box; the teacher unticks it mid-session.
    QVERIFY(widget<QCheckBox>(program.settings(), "timeLimitBox").isChecked());
    program.ticks(3);
    widget<QCheckBox>(program.settings(), "timeLimitBox").setChecked(false);
    QVERIFY(!program.timer().isActive());
    QVERIFY(!ui.remainingTime->isVisibleTo(&form));
    QCOMPARE(program.state.session.phase, SessionPhase::Answering);
    program.chooseRadio(1);
    program.next();
    program.chooseRadio(2);
    program.next();
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("5"));
    QCOMPARE(results_files::readStatistics(program.work.folder).size(), std::size_t(2));
    QVERIFY(program.fakes.tone.beeps.empty());
}

void TestingWindowTest::noSettingsAsksTeacherThroughGuard_data() {
    QTest::addColumn<QString>("perStudent");  // empty: fn.dat holds no record
    QTest::addRow("no settings stored") << "";
    QTest::addRow("no questions per student") << "0";
}

void TestingWindowTest::noSettingsAsksTeacherThroughGuard() {
    QFETCH(QString, perStudent);
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"});
    if (perStudent.isEmpty()) {
        record_file::rewrite(program.work.file(QStringLiteral("fn.dat")), {});
    } else {
        settings_files::saveTestSettings(program.work.folder,
                                         {perStudent.toStdString(), "2-2", "1-1", "0-0", "0-0"});
    }
    program.driver.thenPassword(QString()).thenEscape();
    program.controls().startButton->click();
    QCOMPARE(program.driver.pending(), std::size_t(0));
    QVERIFY(program.driver.unexpected.isEmpty());
    QCOMPARE(program.driver.seen.size(), 2);
    QCOMPARE(program.driver.seen[0].title, QStringLiteral("Настройка"));
    QCOMPARE(program.driver.seen[1].text,
             QStringLiteral("Возможно у вас нет \nвопросов для тестирования.\nИли нет данных\nдля "
                            "контроля."));
    // The start ends there: no name asked, no session.
    QCOMPARE(program.state.session.phase, SessionPhase::Idle);
    QVERIFY(program.controls().startButton->isEnabled());
    QVERIFY(results_files::readJournal(program.work.folder).empty());
}

void TestingWindowTest::openingSettingsGivesNoExtraTime() {
    Program program(sampleQuestions({1, 2}), "2", {"2-2", "1-1", "0-0", "0-0"}, limit(1, true));
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    program.ticks(5);
    QCOMPARE(ui.remainingTime->text(), QStringLiteral("00:56"));
    program.driver.thenEscape();  // the settings guard
    widget<PanelButton>(program.main(), "settingsButton").click();
    QCOMPARE(program.driver.pending(), std::size_t(0));
    QCOMPARE(program.driver.seen.last().title, QStringLiteral("Настройка"));
    QVERIFY(program.timer().isActive());
    program.ticks(1);
    QCOMPARE(ui.remainingTime->text(), QStringLiteral("00:55"));
    program.ticks(54);
    QCOMPARE(program.state.session.phase, SessionPhase::Answering);
    program.ticks(1);
    QCOMPARE(program.shownText(1), QStringLiteral("Все"));
    QCOMPARE(ui.timeUpNotice->text(), QStringLiteral("Время истекло"));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::pictures_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("shown");
    QTest::addRow("picture of the folder") << "pic.bmp" << true;
    QTest::addRow("missing") << "gone.bmp" << false;
    QTest::addRow("not a picture") << "kv.dat" << false;
    QTest::addRow("in a subfolder") << "sub/pic.bmp" << false;
    QTest::addRow("in a subfolder, backslash") << "sub\\pic.bmp" << false;
    QTest::addRow("parent folder") << ".." << false;
    // Opening a FIFO would wait for a writer for ever.
    QTest::addRow("FIFO") << "pipe.bmp" << false;
    QTest::addRow("folder") << "sub" << false;
}

void TestingWindowTest::pictures() {
    QFETCH(QString, picture);
    QFETCH(bool, shown);
    auto records = sampleQuestions({1, 1});
    records[0].pictureName = picture.toStdString();
    Program program(records, "2", {"2-2", "1-1", "0-0", "0-0"});
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(program.work.file(QStringLiteral("pic.bmp")), "BMP"));
    QVERIFY(QDir(program.work.folder.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(image.save(program.work.file(QStringLiteral("sub/pic.bmp")), "BMP"));
    QCOMPARE(::mkfifo(QFile::encodeName(program.work.file(QStringLiteral("pipe.bmp"))).constData(),
                      0600),
             0);
    TestingWindow& form = program.testing();
    const TestingControls ui(form);
    program.startSession();
    // The picture message does not hold up the step: it is answered after the start returns.
    if (!shown) {
        QVERIFY(QApplication::activeModalWidget());
        program.driver.thenAccept();
    }
    QTRY_COMPARE_WITH_TIMEOUT(program.driver.pending(), std::size_t(0), 30000);
    QCOMPARE(ui.questionPicture->isVisibleTo(&form), shown);
    if (!shown) {
        QCOMPARE(program.driver.seen.last().title, QStringLiteral("Ошибка"));
        QVERIFY(program.driver.seen.last().text.contains(QLatin1Char('"') + picture +
                                                         QLatin1Char('"')));
    }
    // The question is on screen and can be answered.
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 1 из 2\nQuestion 1"));
    QCOMPARE(program.shownText(2), QStringLiteral("A1"));
    program.chooseRadio(2);  // wrong, so the question comes back in the review
    program.next();
    QVERIFY(!ui.questionPicture->isVisibleTo(&form));
    QCOMPARE(program.shownText(1), QStringLiteral("Вопрос 2 из 2\nQuestion 2"));
    program.chooseRadio(1);

    // The review page of the wrong answer shows its picture the same way.
    if (!shown) {
        program.driver.thenAccept();
    }
    program.next();
    QTRY_COMPARE_WITH_TIMEOUT(program.driver.pending(), std::size_t(0), 30000);
    QCOMPARE(program.shownText(1), QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО "
                                                  "ОТВЕТИЛИ\nQuestion 1\nВаш ответ: B1"));
    QCOMPARE(ui.questionPicture->isVisibleTo(&form), shown);
    if (!shown) {
        QVERIFY(program.driver.seen.last().text.contains(QLatin1Char('"') + picture +
                                                         QLatin1Char('"')));
    }
    ui.correctAnswersButton->click();
    QCOMPARE(program.shownText(1), QStringLiteral("Все"));
    QVERIFY(!ui.questionPicture->isVisibleTo(&form));
    QVERIFY(program.driver.unexpected.isEmpty());
}

void TestingWindowTest::gradeComesFromTheClass_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("shown");  // the question box once the grade is shown
    QTest::addRow("every answer right, against every placeholder")
        << 3 << QList<int>{2, 4} << 1 << QStringLiteral("5") << QStringLiteral("           Молодец");
    QTest::addRow("the placeholders chosen")
        << 1 << QList<int>{1, 2} << 1 << QStringLiteral("3")
        << QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ\nQuestion 1\nВаш ответ: A1");
}

// The station shows no grade of its own: the answers are saved, and the grade with its praise
// or review comes with the class's verdict, as a station with the keys would have shown them.
void TestingWindowTest::gradeComesFromTheClass() {
    QFETCH(int, first);
    QFETCH(QList<int>, second);
    QFETCH(int, third);
    QFETCH(QString, grade);
    QFETCH(QString, shown);
    StationWithoutKeys station;
    const TestingControls& ui = station.ui;
    station.sit(first, std::vector<int>(second.begin(), second.end()), third);
    QCOMPARE(station.kept.size(), std::size_t(1));
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaited);
    QVERIFY(ui.questionText->toPlainText().isEmpty());
    QVERIFY(!ui.correctAnswersButton->isEnabled());
    QVERIFY(ui.startButton->isEnabled());
    QVERIFY(station.window.awaitsVerdict());

    station.window.setSendFailed(true);
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaitsLink);
    // The longer text is shown whole: nothing of it lies past the field's end.
    QTRY_COMPARE(ui.gradeField->verticalScrollBar()->maximum(), 0);
    station.window.setSendFailed(false);
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaited);

    station.window.showVerdict(grade.toStdString(), kClassKeys);
    QCOMPARE(ui.gradeField->toPlainText(), grade);
    QCOMPARE(ui.questionText->toPlainText(), shown);
    QVERIFY(!station.window.awaitsVerdict());
    const bool review = grade != QStringLiteral("5");
    QCOMPARE(ui.correctAnswersButton->isEnabled(), review);
    QCOMPARE(ui.startButton->isEnabled(), !review);
    if (review) {
        // The right answers of the class, in the places this session showed them.
        QCOMPARE(ui.answerText(1)->toPlainText(), QStringLiteral("C1"));
        ui.correctAnswersButton->click();
        QCOMPARE(ui.questionText->toPlainText(),
                 QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ\nQuestion 2\n"
                                "Ваш ответ: A2; B2"));
        QCOMPARE(ui.answerText(1)->toPlainText(), QStringLiteral("B2"));
        QCOMPARE(ui.answerText(2)->toPlainText(), QStringLiteral("D2"));
        ui.correctAnswersButton->click();
        QCOMPARE(ui.questionText->toPlainText(), QStringLiteral("Все"));
        QVERIFY(ui.startButton->isEnabled());
    }
    // A verdict comes once: a second one changes nothing.
    station.window.showVerdict("2", kClassKeys);
    QCOMPARE(ui.gradeField->toPlainText(), grade);
}

// A session the class refused gets no verdict: the student is told so instead of waiting.
void TestingWindowTest::refusedSessionIsTold() {
    StationWithoutKeys station;
    const TestingControls& ui = station.ui;
    station.sit(1, {1, 2}, 1);
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaited);
    station.window.showRefusal();
    QCOMPARE(ui.gradeField->toPlainText(),
             QStringLiteral("Сервер класса не принял ответы. Обратитесь к учителю."));
    QVERIFY(!station.window.awaitsVerdict());
    QVERIFY(ui.startButton->isEnabled());
    QVERIFY(!ui.correctAnswersButton->isEnabled());
    // Nor does a refusal of an earlier student's session touch the next one.
    ui.startButton->click();
    station.window.showRefusal();
    QCOMPARE(ui.questionText->toPlainText(), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QVERIFY(ui.gradeField->toPlainText().isEmpty());
}

void TestingWindowTest::verdictAfterTheNextStartIsNotShown() {
    StationWithoutKeys station;
    const TestingControls& ui = station.ui;
    station.sit(1, {1, 2}, 1);
    station.window.setSendFailed(true);
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaitsLink);
    ui.startButton->click();
    QVERIFY(ui.gradeField->toPlainText().isEmpty());
    station.window.showVerdict("3", kClassKeys);
    QVERIFY(ui.gradeField->toPlainText().isEmpty());
    QCOMPARE(ui.questionText->toPlainText(), QStringLiteral("Вопрос 1 из 3\nQuestion 1"));
    QCOMPARE(station.state.session.phase, SessionPhase::Answering);
    QVERIFY(ui.radio(1)->isEnabled());
    // The next student's own verdict is shown.
    ui.radio(1)->click();
    ui.nextButton->click();
    ui.checkBox(2)->click();
    ui.checkBox(4)->click();
    ui.nextButton->click();
    ui.radio(1)->click();
    ui.nextButton->click();
    QCOMPARE(station.kept.size(), std::size_t(2));
    QCOMPARE(ui.gradeField->toPlainText(), kGradeAwaitsLink);
    station.window.showVerdict("4", kClassKeys);
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));
    QCOMPARE(ui.questionText->toPlainText(),
             QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ\nQuestion 1\nВаш ответ: A1"));
}

void TestingWindowTest::verdictDuringTheNameDialogIsNotShown_data() {
    QTest::addColumn<bool>("nameGiven");
    QTest::addRow("the next student starts") << true;
    QTest::addRow("the name dialog is cancelled") << false;
}

// The earlier student's verdict arrives while the next student types a name: it is not shown,
// and no review of it is left to the next student.
void TestingWindowTest::verdictDuringTheNameDialogIsNotShown() {
    QFETCH(bool, nameGiven);
    StationWithoutKeys station;
    const TestingControls& ui = station.ui;
    station.sit(1, {1, 2}, 1);
    QString gradeWhileNaming = QStringLiteral("no dialog");
    bool reviewWhileNaming = true;
    station.whileNaming = [&] {
        station.window.showVerdict("3", kClassKeys);
        gradeWhileNaming = ui.gradeField->toPlainText();
        reviewWhileNaming = ui.correctAnswersButton->isEnabled();
    };
    station.nameGiven = nameGiven;
    ui.startButton->click();
    QCOMPARE(gradeWhileNaming, QString());
    QVERIFY(!reviewWhileNaming);
    QVERIFY(!station.window.awaitsVerdict());
    QVERIFY(ui.gradeField->toPlainText().isEmpty());
    QVERIFY(!ui.correctAnswersButton->isEnabled());
    QCOMPARE(ui.startButton->isEnabled(), !nameGiven);
    QCOMPARE(station.state.session.phase,
             nameGiven ? SessionPhase::Answering : SessionPhase::Idle);
    QCOMPARE(ui.questionText->toPlainText(),
             nameGiven ? QStringLiteral("Вопрос 1 из 3\nQuestion 1") : QString());
}

// The class counts an answer wrong that matches the key it sends (an answer code that names an
// answer twice): the review follows the class's count.
void TestingWindowTest::outcomesComeFromTheClass() {
    StationWithoutKeys station;
    const TestingControls& ui = station.ui;
    station.sit(3, {2, 4}, 1);
    station.window.showVerdict("4", kClassKeys, {true, false, true});
    QCOMPARE(ui.gradeField->toPlainText(), QStringLiteral("4"));
    QCOMPARE(ui.questionText->toPlainText(),
             QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ\nQuestion 2\n"
                            "Ваш ответ: B2; D2"));
    QVERIFY(ui.correctAnswersButton->isEnabled());
    QCOMPARE(station.state.session.rightCount, 2);
}

void TestingWindowTest::placeholderGradeIsNeverLeft_data() {
    QTest::addColumn<bool>("keepFails");
    QTest::addRow("kept") << false;
    QTest::addRow("the keep fails") << true;
}

// Every answer matches a placeholder, which grades a 5 that means nothing: it is gone before
// the session is kept, where the station's progress reads a session waiting for its grade,
// and after a keep that failed.
void TestingWindowTest::placeholderGradeIsNeverLeft() {
    QFETCH(bool, keepFails);
    StationWithoutKeys station;
    ModalDriver driver;
    const TestingControls& ui = station.ui;
    std::string gradeWhileKept = "not kept";
    bool awaitedWhileKept = false;
    station.whileKeeping = [&] {
        gradeWhileKept = station.state.session.gradeText;
        awaitedWhileKept = station.window.awaitsVerdict();
        if (keepFails) {
            throw RunTimeError(QStringLiteral("Нет места на диске."));
        }
    };
    if (keepFails) {
        driver.thenAccept();
    }
    station.sit(1, {1, 2}, 1);
    QTRY_COMPARE_WITH_TIMEOUT(driver.pending(), std::size_t(0), 30000);
    QCOMPARE(gradeWhileKept, std::string());
    QVERIFY(awaitedWhileKept);
    QVERIFY(station.state.session.gradeText.empty());
    QCOMPARE(station.window.awaitsVerdict(), !keepFails);
    QCOMPARE(ui.gradeField->toPlainText(), keepFails ? QString() : kGradeAwaited);
    QVERIFY(driver.unexpected.isEmpty());
}

// Supplies main() with an application object and runs the tests. The test class is declared in a
// .cpp file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestingWindowTest)
#include "tst_testing_window.moc"
