#pragma once
// The settings dialog: questions per student and the grade ranges (saved with OK into fn.dat),
// the time limit and its clock (saved with "Применить" into timdat.dat). It also owns the
// one-second timer that drives a session's countdown.

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class UpDown;
struct Forms;
struct ProgramState;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(ProgramState& state, Forms& forms);

    // Creation handler: loads clock.bmp into Image1, then runs the time settings load. A missing
    // picture throws before the load.
    void FormCreate();

    // The time settings load: reads timdat.dat into the current time settings; when the limit
    // is on, ticks "Время ответа" (its handler runs if it was unticked), sets the minutes
    // counter and field and the countdown to the limit, and ticks "Показывать время" when the
    // clock is shown. Throws "File not found" / "Read beyond end of file" before any change.
    void loadTimeSettings();

    // Puts lines into Memo1 and shows the settings guard, modal; a matching password opens this
    // dialog, modal, on top of the guard.
    void showThroughGuard(const QStringList& memoLines);

    // "Настройка" of the main window: shows the bank size and the saved settings, runs the time
    // settings load and shows the guard. A missing file throws before the guard is shown.
    void openFromMainWindow();

    // The handler of Timer1's ticks; it runs inside the common handler wrapper.
    void setTimer1Handler(std::function<void()> handler);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // One second, disabled until a session with a time limit starts its countdown.
    QTimer* Timer1 = nullptr;

protected:
    // The dialog's activation: the keyboard goes to the question count.
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    QWidget* buildSettingsSide();
    QWidget* buildTimeSide();
    void connectHandlers();

    void OKBtnClick();
    void Button1Click();
    void CheckBox1Click();
    // A tick by the teacher with the minutes at 0 would set no limit: says so.
    void CheckBox1ClickedByTeacher();
    void CheckBox2Click();
    void Timer1Timer();

    void setTimeControlsEnabled(bool enabled);
    void okPressed();

    ProgramState& state_;
    Forms& forms_;
    std::function<void()> timer1Handler_;
};
