// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: questions per student and the grade ranges (saved with OK into fn.dat),
// the time limit and its clock (saved with "Применить" into timdat.dat). It also owns the
// one-second timer that drives a session's countdown.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "settings/settings_records.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class UpDown;
class WorkFolder;
struct SettingsState;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of the rest of the program.
    struct Requests {
        // The password guard in front of the dialog, modal.
        std::function<void()> askPasswordToOpen = [] {};
        // OK with entries that cannot be saved: the settings error window, modal.
        std::function<void()> showEntriesRejected = [] {};
        // "Время ответа" unticked: the testing window's time-out notice goes.
        std::function<void()> clearTimeoutNotice = [] {};
    };

    // How far the start-up load got, for the dialog to show when it is built.
    struct StartLoad {
        // clock.bmp passed its check; the picture is decoded when the dialog is first shown.
        bool clockFound = false;
        // timdat.dat as the load read it; empty when the load did not run or failed.
        std::optional<TimeSettingsRecord> timeSettings;
    };

    // The creation handler, run at start-up before the dialog is built: checks clock.bmp (a
    // picture that is missing or unreadable throws before the load; one whose header looks
    // whole is not decoded), then reads timdat.dat into the current time settings, the
    // countdown set to a limit that is on. loaded records how far it got.
    static void loadClockAndTimeSettings(const WorkFolder& folder, SettingsState& settings,
                                         StartLoad& loaded);

    // The dialog's time boxes show what the start-up load read.
    SettingsDialog(const WorkFolder& folder, SettingsState& settings, const StartLoad& loaded);

    void setRequests(Requests requests);

    // The time settings load: reads timdat.dat into the current time settings, sets the
    // countdown to a limit that is on, and makes the time boxes, the minutes field and the
    // counter show the record (the boxes' handlers do not run, so a running countdown and the
    // testing window's notices stay as they are). Throws "File not found" / "Read beyond end of
    // file" before any change.
    void loadTimeSettings();

    // Fills the question count and grade fields from fn.dat, puts lines into the previous
    // settings box and shows the settings guard, modal; a matching password opens this dialog,
    // modal, on top of the guard.
    void showThroughGuard(const QStringList& memoLines);

    // "Настройка" of the main window: shows the bank size and the saved settings in the memo
    // and the fields, runs the time settings load and shows the guard. A missing file throws
    // before the guard is shown.
    void openFromMainWindow();

    // The handler of the countdown timer's ticks; it runs inside the common handler wrapper.
    void setCountdownTickHandler(std::function<void()> handler);

    // The one-second countdown timer, started and stopped by the testing window's session.
    void startCountdownTimer();
    void stopCountdownTimer();

protected:
    // The dialog's activation: the keyboard goes to the question count. The first showing
    // decodes the clock picture.
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    QWidget* buildSettingsSide();
    QWidget* buildTimeSide();
    void connectHandlers();
    // The time boxes as the start-up load left them.
    void showStartLoad(const StartLoad& loaded);
    void showClockPicture();
    // The time boxes, the minutes field and the counter show record; no handler runs.
    void showTimeSettings(const TimeSettingsRecord& record);
    // The question count and grade fields show record, or are empty without one.
    void showStoredEntries(const std::optional<TestSettingsRecord>& record);
    void showMemoAndAskPassword(const QStringList& memoLines);

    // OK: checks every field and stores fn.dat and timdat.dat together; false, with the reason
    // shown and nothing stored, when a field is refused.
    bool checkAndSaveAll();
    // The time settings the boxes and the minutes field show; none when the field holds no
    // minutes that could be stored.
    std::optional<TimeSettingsRecord> timeSettingsShown() const;
    void applyTimeLimit();
    void switchTimeLimit();
    // A tick by the teacher with the minutes at 0 would set no limit: offers one minute.
    void offerSmallestLimit();
    void switchShowClock();
    void passCountdownTick();

    void setTimeControlsEnabled(bool enabled);
    void okPressed();

    QLabel* bankSizeLabel_ = nullptr;
    QPlainTextEdit* previousSettings_ = nullptr;
    QLineEdit* questionCountField_ = nullptr;
    QLineEdit* excellentField_ = nullptr;
    QLineEdit* goodField_ = nullptr;
    QLineEdit* satisfactoryField_ = nullptr;
    QLineEdit* unsatisfactoryField_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QLabel* clockPicture_ = nullptr;
    QGroupBox* timeGroup_ = nullptr;
    QLabel* timeIntervalLabel_ = nullptr;
    QCheckBox* timeLimitBox_ = nullptr;
    QCheckBox* showClockBox_ = nullptr;
    QLineEdit* minutesField_ = nullptr;
    UpDown* minutesCounter_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* timeExitButton_ = nullptr;
    // One second, disabled until a session with a time limit starts its countdown.
    QTimer* countdownTimer_ = nullptr;

    const WorkFolder& folder_;
    SettingsState& settings_;
    Requests requests_;
    std::function<void()> countdownTickHandler_;
    bool clockToDecode_ = false;
};
