#pragma once
// The testing window: students sit the active test here one after another, see their grade
// and the corrections of their wrong answers.

#include <QWidget>
#include <array>
#include <string>

#include "testing/remaining_time_label.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class SettingsDialog;
struct Forms;
struct ProgramState;
struct Services;

class TestingWindow : public QWidget {
    Q_OBJECT
public:
    TestingWindow(ProgramState& state, Services& services, Forms& forms);
    ~TestingWindow() override;

    // The step routine: shows the current question, or finishes the session past the last one.
    // Runs at creation too.
    void FormCreate();

    // The settings dialog's one-second Timer1 drives the countdown; its ticks come here.
    void attachCountdownTimer(SettingsDialog& settings);
    // One second of the countdown has passed.
    void Timer1Timer();
    // The time limit was switched off in the settings: the running countdown stops, the clock
    // and the time-out notice go, and the session goes on without a limit.
    void withdrawTimeLimit();

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo6 = nullptr;
    QPushButton* Button1 = nullptr;  // Дальше
    QPushButton* Button4 = nullptr;  // Начать тестировать
    QPushButton* Button5 = nullptr;  // Просмотр правильных ответов
    QPushButton* Button3 = nullptr;  // Выход
    RemainingTimeLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;

    const std::array<QPlainTextEdit*, 4>& answerMemos() const { return answerMemos_; }
    const std::array<QRadioButton*, 4>& radioButtons() const { return radios_; }
    const std::array<QCheckBox*, 4>& checkBoxes() const { return checks_; }

private:
    void Button4Click();
    void Button1Click();
    void Button3Click();
    void Button5Click();
    void RadioButtonClick(int number);
    void CheckBoxClick(int number, bool ticked);

    void buildLayout();
    void connectHandlers();
    void ShowAnswerControls();
    void showRadioButtons(bool radios);
    void setAnswerControlsEnabled(bool enabled);
    void clearAnswerControls();
    void setMemoColour(const QColor& colour);
    void nameAnswerControls(int row);
    // The visible answer control of a row: its radio button or its check box.
    QAbstractButton* answerControl(int row) const;
    // A click on an answer's text ticks that answer, as a click on its box does.
    void tickAnswer(int row);
    void focusFirstAnswer();
    void showQuestion();
    void finishStep();
    // Shows a question's picture, or tells that it cannot; pictureName is CP1251.
    void showPicture(const std::string& pictureName);
    void startCountdown();
    void stopCountdown();
    void loadTimeSettings();
    void showSettingsWithMessage();
    int selectedRadio() const;

    ProgramState& state_;
    Services& services_;
    Forms& forms_;
    QTimer* timer_ = nullptr;
    std::array<QPlainTextEdit*, 4> answerMemos_{};
    std::array<QRadioButton*, 4> radios_{};
    std::array<QCheckBox*, 4> checks_{};
    bool centred_ = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
