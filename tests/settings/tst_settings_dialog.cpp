// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog behind its guard, on the offscreen platform: opening from the main
// window, OK, "Применить", the time boxes and the time settings load.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "modal_driver.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_files.h"
#include "settings/settings_guard.h"
#include "widget_lookup.h"
#include "widgets/up_down.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// Compared with the window's text character by character, so the line breaks count as well as the
// words.
const QString kErrorLines = QStringLiteral(
    "Вы неверно заполнили или количество\nвопросов в тесте превышает их\nобщее количество.\n"
    "Возможно, интервалы пересекаются.\nВернитесь назад и заполните снова.");

// The settings dialog's controls, found by their object names as a test sees the dialog.
struct SettingsControls {
    explicit SettingsControls(const SettingsDialog& shown) : dialog(shown) {}

    const SettingsDialog& dialog;
    QLabel* const bankSizeLabel = widgetPointer<QLabel>(dialog, "bankSizeLabel");
    QLineEdit* const questionCountField = widgetPointer<QLineEdit>(dialog, "questionCountField");
    QLineEdit* const excellentField = widgetPointer<QLineEdit>(dialog, "excellentField");
    QLineEdit* const goodField = widgetPointer<QLineEdit>(dialog, "goodField");
    QLineEdit* const satisfactoryField = widgetPointer<QLineEdit>(dialog, "satisfactoryField");
    QLineEdit* const unsatisfactoryField = widgetPointer<QLineEdit>(dialog, "unsatisfactoryField");
    QPushButton* const okButton = widgetPointer<QPushButton>(dialog, "okButton");
    QPushButton* const exitButton = widgetPointer<QPushButton>(dialog, "exitButton");
    QLabel* const timeIntervalLabel = widgetPointer<QLabel>(dialog, "timeIntervalLabel");
    QCheckBox* const timeLimitBox = widgetPointer<QCheckBox>(dialog, "timeLimitBox");
    QCheckBox* const showClockBox = widgetPointer<QCheckBox>(dialog, "showClockBox");
    QLineEdit* const minutesField = widgetPointer<QLineEdit>(dialog, "minutesField");
    UpDown* const minutesCounter = widgetPointer<UpDown>(dialog, "minutesCounter");
    QPushButton* const applyButton = widgetPointer<QPushButton>(dialog, "applyButton");
    QPushButton* const timeExitButton = widgetPointer<QPushButton>(dialog, "timeExitButton");
    QTimer* const countdownTimer = widgetPointer<QTimer>(dialog, "countdownTimer");
};

// The program over a working folder, with its settings dialog at hand.
struct Program : RunningProgram {
    using RunningProgram::RunningProgram;
    SettingsDialog& dialog() const { return *forms().settings; }
    SettingsControls controls() const { return SettingsControls(dialog()); }
    void openSettings() const { click(Button::Settings); }
};

// Called before start() when the record should be picked up by the load at start-up. A later write
// has no effect on the dialog until loadTimeSettings() runs.
void writeTimeSettings(const TempWork& work, const TimeSettingsRecord& record) {
    settings_files::saveTimeSettings(work.folder, record);
}

// Reads the file again instead of the program's state, so a comparison with it proves that the
// record reached the disk.
TimeSettingsRecord storedTimeSettings(const TempWork& work) {
    return settings_files::readTimeSettings(work.folder);
}

}  // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingShowsPreviousSettings_data();
    void openingShowsPreviousSettings();
    void missingFileStopsOpening_data();
    void missingFileStopsOpening();
    void okSavesOrRejects_data();
    void okSavesOrRejects();
    void okStoresTheTimeShownAndReopeningShowsIt();
    void applyStoresTimeSettings();
    void minutesFieldShowsWhatApplyStored_data();
    void minutesFieldShowsWhatApplyStored();
    void tickingAtNoMinutesOffersOne();
    void dialogShowsWhatIsStored_data();
    void dialogShowsWhatIsStored();
    void loadDuringCountdownLeavesItRunning();
    void startUpProblemsAreReported_data();
    void startUpProblemsAreReported();
    void wrongPasswordShowsNothing();
    void countdownTimerRunsItsHandlerSafely();
};

// Each memo line begins with a line break, so the expected text does too. Without a record the
// values stay blank and a closing line says there is no data; with one, the stored texts appear
// unchanged, including the leading zero of 05.
void SettingsDialogTest::openingShowsPreviousSettings_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("memo");
    QTest::addRow("no record") << false
                               << QStringLiteral(
                                      "\nКоличество вопросов в тесте - "
                                      "\nКоличество вопросов на отлично - "
                                      "\nКоличество вопросов на хорошо - "
                                      "\nКоличество вопросов на удовлетворительно - "
                                      "\nКоличество вопросов на неудовлетворительно - "
                                      "\nНет данных");
    QTest::addRow("stored record") << true
                                   << QStringLiteral(
                                          "\nКоличество вопросов в тесте - 05"
                                          "\nКоличество вопросов на отлично - 5-5"
                                          "\nКоличество вопросов на хорошо - 4-4"
                                          "\nКоличество вопросов на удовлетворительно - 2-3"
                                          "\nКоличество вопросов на неудовлетворительно - 0-1");
}

void SettingsDialogTest::openingShowsPreviousSettings() {
    QFETCH(bool, stored);
    QFETCH(QString, memo);
    TempWork work;
    work.writeQuestionCount(7);
    if (stored) {
        settings_files::saveTestSettings(work.folder, {"05", "5-5", "4-4", "2-3", "0-1"});
    }
    Program program(work);
    program.start();
    ModalDriver driver;
    QString label;
    QWidget* focused = nullptr;
    driver.thenPassword(QString()).then([&](QWidget* dialog) {
        label = program.controls().bankSizeLabel->text();
        focused = dialog->focusWidget();
        program.controls().exitButton->click();
        QVERIFY(!dialog->isVisible());
    });
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(0).title, QStringLiteral("Настройка"));
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Настройка"));
    QCOMPARE(driver.seen.at(1).text, memo);
    QCOMPARE(label, QStringLiteral("Всего вопросов - 7"));
    QCOMPARE(focused, program.controls().questionCountField);
    QCOMPARE(program.controls().countdownTimer->interval(), 1000);
    QVERIFY(!program.controls().countdownTimer->isActive());
}

// The message also selects the preparation: a text starting with "File not found" makes the test
// delete the file, and the other one makes it empty the file.
void SettingsDialogTest::missingFileStopsOpening_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addRow("settings") << QStringLiteral("fn.dat")
                              << QStringLiteral("File not found: fn.dat");
    QTest::addRow("time settings")
        << QStringLiteral("timdat.dat") << QStringLiteral("File not found: timdat.dat");
    QTest::addRow("empty time settings")
        << QStringLiteral("timdat.dat") << QStringLiteral("Read beyond end of file");
    QTest::addRow("bank") << QStringLiteral("danye.dat")
                          << QStringLiteral("File not found: danye.dat");
}

void SettingsDialogTest::missingFileStopsOpening() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(5);
    Program program(work);
    // The program starts while the files are still intact. Start-up reads timdat.dat as well, and
    // a missing file would bring up an error window before the driver exists to answer it.
    program.start();
    if (message.startsWith(QStringLiteral("File not found"))) {
        QFile::remove(work.file(file));
    } else {
        work.writeBytes(file, QByteArray());
    }
    ModalDriver driver;
    driver.thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    // One window in total means that the error came before the password was asked for and that the
    // dialog never appeared.
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.first().text, message);
}

void SettingsDialogTest::okSavesOrRejects_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("minutes");  // empty: no limit; else both time boxes ticked
    QTest::addColumn<bool>("bankGone");    // danye.dat removed while the dialog is open
    QTest::addColumn<QString>("shown");    // the window after OK: none, the error window, a box
    QTest::addColumn<bool>("saved");
    const QStringList valid{QStringLiteral("10"), QStringLiteral("9-10"), QStringLiteral("7-8"),
                            QStringLiteral("05-06"), QStringLiteral("0-4")};
    const QString minutesRefused = QStringLiteral(
        "В поле \"Минуты\" должно быть целое число от 0 до 100.\n"
        "Исправьте его и нажмите OK снова: настройка не сохранена.");
    QTest::addRow("accepted") << valid << QString() << false << QString() << true;
    QTest::addRow("accepted with a limit") << valid << "1" << false << QString() << true;
    QTest::addRow("too many questions")
        << QStringList{QStringLiteral("11"), QStringLiteral("9-10"), QStringLiteral("7-8"),
                       QStringLiteral("05-06"), QStringLiteral("0-4")}
        << QStringLiteral("1") << false << kErrorLines << false;
    QTest::addRow("empty grade field")
        << QStringList{QStringLiteral("10"), QStringLiteral("9-10"), QStringLiteral(""),
                       QStringLiteral("05-06"), QStringLiteral("0-4")}
        << QStringLiteral("1") << false << kErrorLines << false;
    QTest::addRow("conversion error")
        << QStringList{QStringLiteral("10"), QStringLiteral("9-10"), QStringLiteral("7"),
                       QStringLiteral("05-06"), QStringLiteral("0-4")}
        << QStringLiteral("1") << false << QStringLiteral("'' is not a valid integer value")
        << false;
    QTest::addRow("minutes beyond the maximum")
        << valid << "150" << false << minutesRefused << false;
    QTest::addRow("minutes no number") << valid << "5 min" << false << minutesRefused << false;
    QTest::addRow("missing question bank")
        << valid << "1" << true << QStringLiteral("File not found: danye.dat") << false;
}

void SettingsDialogTest::okSavesOrRejects() {
    QFETCH(QStringList, typed);
    QFETCH(QString, minutes);
    QFETCH(bool, bankGone);
    QFETCH(QString, shown);
    QFETCH(bool, saved);
    TempWork work;
    work.writeQuestionCount(10);
    const QByteArray settingsBefore = work.bytes(QStringLiteral("fn.dat"));
    const QByteArray timeBefore = work.bytes(QStringLiteral("timdat.dat"));
    Program program(work);
    program.start();
    ModalDriver driver;
    bool openAfterOk = false;
    QStringList keptTexts;
    driver.thenPassword(QString()).then([&](QWidget*) {
        SettingsDialog& dialog = program.dialog();
        const SettingsControls ui(dialog);
        QLineEdit* edits[] = {ui.questionCountField, ui.excellentField, ui.goodField,
                              ui.satisfactoryField, ui.unsatisfactoryField};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClicks(edits[i], typed[i]);
        }
        if (!minutes.isEmpty()) {
            ui.timeLimitBox->click();
            ui.showClockBox->click();
            ui.minutesField->selectAll();
            QTest::keyClicks(ui.minutesField, minutes);
        }
        if (bankGone) {
            QFile::remove(work.file(QStringLiteral("danye.dat")));
        }
        ui.okButton->click();
        openAfterOk = dialog.isVisible();
        for (QLineEdit* edit : edits) {
            keptTexts << edit->text();
        }
        keptTexts << ui.minutesField->text();
        ui.exitButton->click();
    });
    if (!shown.isEmpty()) {
        driver.thenAccept();
    }
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(!program.dialog().isVisible());
    QCOMPARE(driver.seen.size(), shown.isEmpty() ? 2 : 3);
    if (!shown.isEmpty()) {
        QCOMPARE(driver.seen.last().text, shown);
    }
    QVERIFY(program.fakes.tone.beeps.empty());
    // A refusal keeps the dialog open with every entry as typed.
    QCOMPARE(openAfterOk, !saved);
    if (!saved) {
        QCOMPARE(keptTexts, typed + QStringList{minutes});
    }
    const TestSettingsRecord accepted{"10", "9-10", "7-8", "05-06", "0-4"};
    const TimeSettingsRecord limit = minutes.isEmpty()
                                         ? TimeSettingsRecord{}
                                         : TimeSettingsRecord{minutes.toInt(), true, true, true};
    QCOMPARE(work.bytes(QStringLiteral("fn.dat")), saved ? accepted.encode() : settingsBefore);
    QCOMPARE(work.bytes(QStringLiteral("timdat.dat")), saved ? limit.encode() : timeBefore);
}

// The round the teacher makes: both time boxes and a minute with OK, the dialog opened again
// after a restart, then Применить.
void SettingsDialogTest::okStoresTheTimeShownAndReopeningShowsIt() {
    TempWork work;
    work.writeQuestionCount(10);
    {
        Program program(work);
        program.start();
        ModalDriver driver;
        driver.thenPassword(QString()).then([&](QWidget*) {
            SettingsDialog& dialog = program.dialog();
            const SettingsControls ui(dialog);
            ui.questionCountField->setText(QStringLiteral("10"));
            ui.excellentField->setText(QStringLiteral("9-10"));
            ui.goodField->setText(QStringLiteral("7-8"));
            ui.satisfactoryField->setText(QStringLiteral("5-6"));
            ui.unsatisfactoryField->setText(QStringLiteral("0-4"));
            ui.timeLimitBox->click();
            ui.showClockBox->click();
            QCOMPARE(ui.minutesField->text(), QStringLiteral("1"));
            ui.okButton->click();
        });
        program.openSettings();
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(driver.unexpected.isEmpty());
        QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{1, true, true, true}));
    }
    Program program(work);
    program.start();
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    ModalDriver driver;
    QStringList fields;
    driver.thenPassword(QString()).then([&](QWidget*) {
        for (QLineEdit* edit : {ui.questionCountField, ui.excellentField, ui.goodField,
                                ui.satisfactoryField, ui.unsatisfactoryField}) {
            fields << edit->text();
        }
        QVERIFY(ui.timeLimitBox->isChecked());
        QVERIFY(ui.showClockBox->isChecked());
        QCOMPARE(ui.minutesField->text(), QStringLiteral("1"));
        // Only the grade for 2 changes.
        ui.unsatisfactoryField->setText(QStringLiteral("1-4"));
        ui.applyButton->click();
        ui.okButton->click();
    });
    driver.thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(fields,
             (QStringList{QStringLiteral("10"), QStringLiteral("9-10"), QStringLiteral("7-8"),
                          QStringLiteral("5-6"), QStringLiteral("0-4")}));
    QCOMPARE(driver.seen.last().text,
             QStringLiteral("Сохранено время ответа: 1 мин.\nУченик видит оставшееся время."));
    QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{1, true, true, true}));
    QCOMPARE(settings_files::readTestSettings(work.folder).value_or(TestSettingsRecord{}),
             (TestSettingsRecord{"10", "9-10", "7-8", "5-6", "1-4"}));
}

void SettingsDialogTest::applyStoresTimeSettings() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    int noticeCleared = 0;
    program.forms().clearTimeoutNotice = [&] { ++noticeCleared; };
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    QVERIFY(!ui.timeLimitBox->isChecked());
    for (QWidget* w :
         {static_cast<QWidget*>(ui.showClockBox), static_cast<QWidget*>(ui.minutesField),
          static_cast<QWidget*>(ui.minutesCounter), static_cast<QWidget*>(ui.timeIntervalLabel)}) {
        QVERIFY(!w->isEnabled());
    }
    QCOMPARE(ui.minutesField->text(), QStringLiteral("0"));
    QCOMPARE(ui.minutesCounter->position(), 0);

    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        ui.timeLimitBox->click();
        QVERIFY(ui.showClockBox->isEnabled() && ui.minutesField->isEnabled() &&
                ui.timeIntervalLabel->isEnabled());
        QCOMPARE(program.state.remainingSeconds, 1);
        ui.showClockBox->click();
        ui.minutesField->selectAll();
        QTest::keyClicks(ui.minutesField, QStringLiteral("7"));
        QTest::keyClick(ui.minutesField, Qt::Key_Up);
        QCOMPARE(ui.minutesField->text(), QStringLiteral("8"));
        ui.applyButton->click();
        QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{8, true, true, true}));

        ui.showClockBox->click();
        ui.applyButton->click();
        QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{8, true, true, false}));

        ui.timeLimitBox->click();
        QVERIFY(!ui.showClockBox->isChecked());
        QVERIFY(!ui.showClockBox->isEnabled() && !ui.minutesField->isEnabled() &&
                !ui.minutesCounter->isEnabled() && !ui.timeIntervalLabel->isEnabled());
        QCOMPARE(ui.minutesField->text(), QStringLiteral("0"));
        QCOMPARE(program.state.remainingMinutes, 0);
        ui.applyButton->click();
        QVERIFY(dialog.isVisible());
        ui.timeExitButton->click();
    });
    driver.thenAccept().thenAccept().thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 5);
    QCOMPARE(driver.seen.at(2).title, QStringLiteral("Информация"));
    QCOMPARE(driver.seen.at(2).text,
             QStringLiteral("Сохранено время ответа: 8 мин.\nУченик видит оставшееся время."));
    QCOMPARE(driver.seen.at(3).text,
             QStringLiteral(
                 "Сохранено время ответа: 8 мин.\nОставшееся время ученику не показывается."));
    QCOMPARE(driver.seen.at(4).text, QStringLiteral("Сохранено: время ответа не ограничено."));
    QCOMPARE(work.bytes(QStringLiteral("timdat.dat")), QByteArray(8, '\0'));
    QCOMPARE(noticeCleared, 1);
}

// A number outside 0 to 100 is moved to the nearer end, so 150 becomes 100 and -5 becomes 0.
// Surrounding blanks and a leading zero do not matter.
void SettingsDialogTest::minutesFieldShowsWhatApplyStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addRow("within the range") << QStringLiteral("45") << 45;
    QTest::addRow("leading zero and blanks") << QStringLiteral(" 07 ") << 7;
    QTest::addRow("beyond the maximum") << QStringLiteral("150") << 100;
    QTest::addRow("below the minimum") << QStringLiteral("-5") << 0;
    // No number: the counter stays where the load left it.
    QTest::addRow("letters") << QStringLiteral("abc") << 6;
    QTest::addRow("nothing") << QString() << 6;
}

void SettingsDialogTest::minutesFieldShowsWhatApplyStored() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    TempWork work;
    work.writeQuestionCount(3);
    writeTimeSettings(work, TimeSettingsRecord{6, true, true, false});
    Program program(work);
    program.start();
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        ui.minutesField->selectAll();
        QTest::keyClick(ui.minutesField, Qt::Key_Delete);
        QTest::keyClicks(ui.minutesField, typed);
        ui.applyButton->click();
        ui.timeExitButton->click();
    });
    driver.thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{stored, true, true, false}));
    QCOMPARE(ui.minutesField->text(), QString::number(stored));
    QCOMPARE(ui.minutesCounter->position(), stored);
    QVERIFY(driver.seen.last().text.contains(
        stored == 0 ? QStringLiteral("не ограничено") : QStringLiteral(": %1 мин.").arg(stored)));
}

void SettingsDialogTest::tickingAtNoMinutesOffersOne() {
    TempWork work;
    work.writeQuestionCount(3);
    writeTimeSettings(work, TimeSettingsRecord{0, true, true, false});
    Program program(work);
    program.start();
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    // A limit flag at 0 minutes is shown as it is; only the teacher's tick offers a minute.
    QVERIFY(ui.timeLimitBox->isChecked());
    QCOMPARE(ui.minutesField->text(), QStringLiteral("0"));
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        ui.timeLimitBox->click();
        ui.timeLimitBox->click();
        QCOMPARE(ui.minutesField->text(), QStringLiteral("1"));
        QCOMPARE(ui.minutesField->selectedText(), QStringLiteral("1"));
        QCOMPARE(ui.minutesCounter->position(), 1);
        QTest::keyClicks(ui.minutesField, QStringLiteral("4"));
        ui.applyButton->click();
        ui.timeExitButton->click();
    });
    driver.thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{4, true, true, false}));
    QVERIFY(program.fakes.tone.beeps.empty());
}

void SettingsDialogTest::dialogShowsWhatIsStored_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("limitOn");
    QTest::addColumn<bool>("showClock");
    QTest::addColumn<bool>("limitShown");
    QTest::addColumn<bool>("settingsStored");
    QTest::addRow("limit with clock") << 12 << true << true << true << true;
    QTest::addRow("limit without clock") << 5 << true << false << true << true;
    QTest::addRow("limit of 0 minutes") << 0 << true << false << true << true;
    // The countdown runs whenever there are minutes, so the box shows the limit.
    QTest::addRow("minutes with the limit off") << 9 << false << true << true << true;
    QTest::addRow("no limit") << 0 << false << true << false << true;
    QTest::addRow("no settings record") << 0 << false << false << false << false;
}

// At start-up and on every opening, whatever the dialog showed before.
void SettingsDialogTest::dialogShowsWhatIsStored() {
    QFETCH(int, minutes);
    QFETCH(bool, limitOn);
    QFETCH(bool, showClock);
    QFETCH(bool, limitShown);
    QFETCH(bool, settingsStored);
    TempWork work;
    work.writeQuestionCount(9);
    const TimeSettingsRecord stored{minutes, limitOn, limitOn, showClock};
    writeTimeSettings(work, stored);
    const TestSettingsRecord entries{"09", "8-9", "6-7", "3-5", "0-2"};
    if (settingsStored) {
        settings_files::saveTestSettings(work.folder, entries);
    }
    Program program(work);
    program.start();
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    auto checkShown = [&] {
        QCOMPARE(ui.timeLimitBox->isChecked(), limitShown);
        QCOMPARE(ui.showClockBox->isChecked(), limitShown && showClock);
        QCOMPARE(ui.minutesField->isEnabled(), limitShown);
        QCOMPARE(ui.showClockBox->isEnabled(), limitShown);
        QCOMPARE(ui.minutesField->text(), QString::number(minutes));
        QCOMPARE(ui.minutesCounter->position(), minutes);
    };
    checkShown();
    QCOMPARE(program.state.currentTimeSettings, stored);
    QCOMPARE(program.state.remainingMinutes, limitOn ? minutes : 0);
    QCOMPARE(program.state.remainingSeconds, limitOn ? 1 : 0);

    // The teacher changes everything and leaves; the next opening shows the files again.
    ModalDriver driver;
    QStringList fields;
    driver.thenPassword(QString()).then([&](QWidget*) {
        ui.timeLimitBox->click();
        ui.minutesField->setText(QStringLiteral("33"));
        ui.goodField->setText(QStringLiteral("1-1"));
        ui.exitButton->click();
    });
    driver.thenPassword(QString()).then([&](QWidget*) {
        checkShown();
        for (QLineEdit* edit : {ui.questionCountField, ui.excellentField, ui.goodField,
                                ui.satisfactoryField, ui.unsatisfactoryField}) {
            fields << edit->text();
        }
        ui.exitButton->click();
    });
    program.openSettings();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    const QStringList storedFields{QStringLiteral("09"), QStringLiteral("8-9"),
                                   QStringLiteral("6-7"), QStringLiteral("3-5"),
                                   QStringLiteral("0-2")};
    QCOMPARE(fields, settingsStored ? storedFields : QStringList(5, QString()));
    QCOMPARE(work.bytes(QStringLiteral("timdat.dat")), stored.encode());
}

// A session's countdown is running when the teacher opens the settings over a file without a
// limit: the boxes follow the file, the session keeps its time and its notice.
void SettingsDialogTest::loadDuringCountdownLeavesItRunning() {
    TempWork work;
    work.writeQuestionCount(3);
    writeTimeSettings(work, TimeSettingsRecord{4, true, true, true});
    Program program(work);
    program.start();
    int noticeCleared = 0;
    program.forms().clearTimeoutNotice = [&] { ++noticeCleared; };
    SettingsDialog& dialog = program.dialog();
    const SettingsControls ui(dialog);
    dialog.setCountdownTickHandler([] {});
    ui.countdownTimer->start();
    program.state.remainingMinutes = 2;
    program.state.remainingSeconds = 17;
    writeTimeSettings(work, TimeSettingsRecord{});
    dialog.loadTimeSettings();
    QVERIFY(!ui.timeLimitBox->isChecked());
    QVERIFY(!ui.showClockBox->isChecked());
    QCOMPARE(program.state.remainingMinutes, 2);
    QCOMPARE(program.state.remainingSeconds, 17);
    QCOMPARE(noticeCleared, 0);
    QVERIFY(ui.countdownTimer->isActive());
    ui.countdownTimer->stop();
}

// The two messages are built differently: the picture's begins with the file name, the record's
// ends with it.
void SettingsDialogTest::startUpProblemsAreReported_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addRow("picture") << QStringLiteral("clock.bmp")
                             << QStringLiteral("clock.bmp: File not found");
    QTest::addRow("time settings")
        << QStringLiteral("timdat.dat") << QStringLiteral("File not found: timdat.dat");
}

void SettingsDialogTest::startUpProblemsAreReported() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    TempWork work;
    work.writeQuestionCount(3);
    writeTimeSettings(work, TimeSettingsRecord{4, true, true, true});
    QFile::remove(work.file(missing));
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();
    program.start();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.first().text, message);
    // The load did not run: no limit, and the rest of the program was created.
    QVERIFY(!program.controls().timeLimitBox->isChecked());
    QCOMPARE(program.state.currentTimeSettings, TimeSettingsRecord{});
    QVERIFY(program.forms().settingsGuard);
    QVERIFY(program.enabled(Button::Settings));
}

void SettingsDialogTest::wrongPasswordShowsNothing() {
    TempWork work;
    work.writeQuestionCount(3);
    work.setPassword("right");
    Program program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(QStringLiteral("wrong")).thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).text,
             QStringLiteral("           Забыли пароль?\n           Повторите заново."));
    QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    QVERIFY(widget<QLineEdit>(*program.forms().settingsGuard, "passwordField").text().isEmpty());

    // The right password opens the dialog.
    driver.thenPassword(QStringLiteral("right")).thenEscape();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(driver.seen.at(3).text.section(QLatin1Char('\n'), 1, 1),
             QStringLiteral("Количество вопросов в тесте - "));
}

void SettingsDialogTest::countdownTimerRunsItsHandlerSafely() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    int ticks = 0;
    program.dialog().setCountdownTickHandler([&] {
        ++ticks;
        program.controls().countdownTimer->stop();
        throw RunTimeError::fileNotFound(QStringLiteral("timdat.dat"));
    });
    ModalDriver driver;
    driver.thenAccept();
    program.controls().countdownTimer->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen.size(), 1, 30000);
    QCOMPARE(driver.seen.first().text, QStringLiteral("File not found: timdat.dat"));
}

// The tests create real widgets, so this main function builds a QApplication.
QTEST_MAIN(SettingsDialogTest)
#include "tst_settings_dialog.moc"
