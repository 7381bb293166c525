// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The testing window: students sit the active test here one after another, see their grade
// and the corrections of their wrong answers.

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "testing/finished_session.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RemainingTimeLabel;
class WorkFolder;
struct Services;
struct SettingsState;
struct TestingState;

class TestingWindow : public QWidget {
    Q_OBJECT
public:
    // What the window asks of the rest of the program.
    struct Requests {
        // The student name dialog, modal; true when the student gave a name.
        std::function<bool()> askStudentName = [] { return false; };
        // Reads the time settings anew before a start; the settings dialog's time boxes follow.
        std::function<void()> loadTimeSettings = [] {};
        // No settings or no questions: the settings behind their password guard, with these
        // lines in the previous settings box.
        std::function<void(const QStringList& lines)> showSettingsThroughGuard =
            [](const QStringList&) {};
        // The one-second timer whose ticks come to tickCountdown.
        std::function<void()> startCountdownTimer = [] {};
        std::function<void()> stopCountdownTimer = [] {};
        // Before the checks of a start: a text for the student when no session may begin now
        // (a class station whose class is closed), else an empty one.
        std::function<QString()> refuseStart = [] { return QString(); };
        // Records a finished session; empty: in the working folder, as one change. Throws when
        // it cannot.
        std::function<void(const FinishedSession&)> recordSession = nullptr;
        // The station has placeholder keys: a finished session's grade and review come with
        // showVerdict, once the class has graded it.
        bool gradedElsewhere = false;
    };

    TestingWindow(const WorkFolder& folder, TestingState& testing, SettingsState& settings,
                  Services& services);
    ~TestingWindow() override;

    void setRequests(Requests requests);
    // A line under the buttons (a station's class and link); hidden while empty.
    void setStatusText(const QString& text);

    // The class's grade, right answers (bank-order bits per answered question) and, when it
    // sends them, its outcome of each answered question, of the session that finished last:
    // shown, then the praise or the review, as a finish with the keys shows them. Nothing
    // happens once Начать has been pressed for the next student.
    void showVerdict(const std::string& grade, const std::vector<int>& keys,
                     const std::vector<bool>& rights = {});
    // Whether the last send of finished sessions failed: the grade waits for the link.
    void setSendFailed(bool failed);
    // The class refused the session that finished last: no grade will come for it.
    void showRefusal();
    // A finished session waits for its verdict.
    bool awaitsVerdict() const { return awaitingVerdict_; }

    // The step routine: shows the current question, or finishes the session past the last one.
    // Runs at creation too.
    void showCurrentStep();

    // One second of the countdown has passed.
    void tickCountdown();
    // The time limit was switched off in the settings: the running countdown stops, the clock
    // and the time-out notice go, and the session goes on without a limit.
    void withdrawTimeLimit();

private:
    void startTesting();
    void goToNextQuestion();
    void leaveTesting();
    void showNextCorrection();
    void answerChosen(int number);
    void answerTicked(int number, bool ticked);

    void buildLayout();
    void connectHandlers();
    void showAnswerControls();
    void showRadioButtons(bool radios);
    // Only the first count rows, the answers the question has, are shown; the others keep
    // their place, so that the answers do not move from one question to the next.
    void showAnswerRows(int count);
    void setAnswerControlsEnabled(bool enabled);
    void clearAnswerControls();
    void setTextColour(const QColor& colour);
    void nameAnswerControls(int row);
    // The visible answer control of a row: its radio button or its check box.
    QAbstractButton* answerControl(int row) const;
    // A click on an answer's text or number ticks that answer, as a click on its box does.
    void tickAnswer(int row);
    void focusFirstAnswer();
    // Enter outside a button: Дальше, else the next correction; never a new start, which a
    // student's extra Enter would otherwise begin.
    void pressNextStep();
    // The answers' numbers beside their boxes, shown while a question is answered.
    void showAnswerNumbers(bool shown);
    void restFocusOnResult();
    void showQuestion();
    void finishStep();
    // After a finish with its grade: the praise, or the first page of the review.
    void showResult(bool praise);
    // The grade field holds a grade in large type, or a message on the grade in small type.
    void showGrade(const QString& grade);
    void showGradeMessage(const QString& message);
    void showAwaitedGrade();
    // Shows a question's picture, or tells that it cannot; pictureName is CP1251.
    void showPicture(const std::string& pictureName);
    void startCountdown();
    void stopCountdown();
    void showSettingsWithMessage();
    int selectedRadio() const;

    QPlainTextEdit* questionText_ = nullptr;
    QLabel* questionPicture_ = nullptr;
    QLabel* answersHeading_ = nullptr;
    // The four answers' rows: text, radio button, check box and number.
    std::array<QPlainTextEdit*, 4> answerTexts_{};
    std::array<QRadioButton*, 4> radios_{};
    std::array<QCheckBox*, 4> checks_{};
    std::array<QLabel*, 4> numbers_{};
    QLabel* gradeCaption_ = nullptr;
    QPlainTextEdit* gradeField_ = nullptr;
    QPushButton* nextButton_ = nullptr;            // Дальше
    QPushButton* startButton_ = nullptr;           // Начать тестировать
    QPushButton* correctAnswersButton_ = nullptr;  // Просмотр правильных ответов
    QPushButton* exitButton_ = nullptr;            // Выход
    RemainingTimeLabel* remainingTime_ = nullptr;
    QLabel* timeUpNotice_ = nullptr;
    QLabel* statusLine_ = nullptr;

    const WorkFolder& folder_;
    TestingState& testing_;
    SettingsState& settings_;
    Services& services_;
    Requests requests_;
    bool centred_ = false;
    int shownRows_ = 4;
    bool awaitingVerdict_ = false;
    bool sendFailed_ = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keys the focused control leaves alone: 1 to 4 choose (or tick) that answer where the
    // question has it, Enter goes on with the session.
    void keyPressEvent(QKeyEvent* event) override;
};
