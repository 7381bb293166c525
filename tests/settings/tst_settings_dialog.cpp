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
#include "widgets/up_down.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

const QString kErrorLines = QStringLiteral(
    "Вы неверно заполнили или количество\nвопросов в тесте превышает их\nобщее количество.\n"
    "Возможно, интервалы пересекаются.\nВернитесь назад и заполните снова.");

// The program over a working folder, with its settings dialog at hand.
struct Program : RunningProgram {
    using RunningProgram::RunningProgram;
    SettingsDialog& dialog() const { return *forms().settings; }
    void openSettings() const { click(Button::Settings); }
};

void writeTimeSettings(const TempWork& work, const TimeSettingsRecord& record) {
    settings_files::saveTimeSettings(work.folder, record);
}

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
    void applyStoresTimeSettings();
    void minutesFieldShowsWhatApplyStored_data();
    void minutesFieldShowsWhatApplyStored();
    void tickingWithNoMinutesSaysNoLimit();
    void timeSettingsLoadTicksBoxes_data();
    void timeSettingsLoadTicksBoxes();
    void startUpProblemsAreReported_data();
    void startUpProblemsAreReported();
    void wrongPasswordShowsNothing();
    void countdownTimerRunsItsHandlerSafely();
};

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
        label = program.dialog().bankSizeLabel->text();
        focused = dialog->focusWidget();
        program.dialog().exitButton->click();
        QVERIFY(!dialog->isVisible());
    });
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.at(0).title, QStringLiteral("Настройка"));
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Настройка"));
    QCOMPARE(driver.seen.at(1).text, memo);
    QCOMPARE(label, QStringLiteral("Всего вопросов - 7"));
    QCOMPARE(focused, program.dialog().questionCountField);
    QCOMPARE(program.dialog().countdownTimer->interval(), 1000);
    QVERIFY(!program.dialog().countdownTimer->isActive());
}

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
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.first().text, message);
}

void SettingsDialogTest::okSavesOrRejects_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("bankGone");  // danye.dat removed while the dialog is open
    QTest::addColumn<QString>("shown");  // the window after OK: none, the error window, a box
    QTest::addColumn<bool>("saved");
    const QStringList valid{"10", "9-10", "7-8", "05-06", "0-4"};
    QTest::addRow("accepted") << valid << false << QString() << true;
    QTest::addRow("too many questions")
        << QStringList{"11", "9-10", "7-8", "05-06", "0-4"} << false << kErrorLines << false;
    QTest::addRow("empty grade field")
        << QStringList{"10", "9-10", "", "05-06", "0-4"} << false << kErrorLines << false;
    QTest::addRow("conversion error") << QStringList{"10", "9-10", "7", "05-06", "0-4"} << false
                                      << QStringLiteral("'' is not a valid integer value") << false;
    QTest::addRow("missing question bank")
        << valid << true << QStringLiteral("File not found: danye.dat") << false;
}

void SettingsDialogTest::okSavesOrRejects() {
    QFETCH(QStringList, typed);
    QFETCH(bool, bankGone);
    QFETCH(QString, shown);
    QFETCH(bool, saved);
    TempWork work;
    work.writeQuestionCount(10);
    const QByteArray before = work.bytes(QStringLiteral("fn.dat"));
    Program program(work);
    program.start();
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        SettingsDialog& dialog = program.dialog();
        QLineEdit* edits[] = {dialog.questionCountField, dialog.excellentField, dialog.goodField,
                              dialog.satisfactoryField, dialog.unsatisfactoryField};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClicks(edits[i], typed[i]);
        }
        if (bankGone) {
            QFile::remove(work.file(QStringLiteral("danye.dat")));
        }
        dialog.okButton->click();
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
    const TestSettingsRecord accepted{"10", "9-10", "7-8", "05-06", "0-4"};
    QCOMPARE(work.bytes(QStringLiteral("fn.dat")), saved ? accepted.encode() : before);
    // The entries stay for the next opening.
    QCOMPARE(program.dialog().goodField->text(), typed[2]);
}

void SettingsDialogTest::applyStoresTimeSettings() {
    TempWork work;
    work.writeQuestionCount(3);
    // Minutes stored with the limit off: the load leaves the boxes alone.
    writeTimeSettings(work, TimeSettingsRecord{6, false, false, false});
    Program program(work);
    program.start();
    int noticeCleared = 0;
    program.forms().clearTimeoutNotice = [&] { ++noticeCleared; };
    SettingsDialog& dialog = program.dialog();
    QVERIFY(!dialog.timeLimitBox->isChecked());
    for (QWidget* w :
         {static_cast<QWidget*>(dialog.showClockBox), static_cast<QWidget*>(dialog.minutesField),
          static_cast<QWidget*>(dialog.minutesCounter),
          static_cast<QWidget*>(dialog.timeIntervalLabel)}) {
        QVERIFY(!w->isEnabled());
    }
    QCOMPARE(dialog.minutesField->text(), QStringLiteral("1"));
    QCOMPARE(dialog.minutesCounter->position(), 1);

    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        dialog.timeLimitBox->click();
        QVERIFY(dialog.showClockBox->isEnabled() && dialog.minutesField->isEnabled() &&
                dialog.timeIntervalLabel->isEnabled());
        // The countdown starts from the current minutes, not from the field.
        QCOMPARE(program.state.remainingMinutes, 6);
        QCOMPARE(program.state.remainingSeconds, 1);
        dialog.showClockBox->click();
        dialog.minutesField->selectAll();
        QTest::keyClicks(dialog.minutesField, QStringLiteral("7"));
        QTest::keyClick(dialog.minutesField, Qt::Key_Up);
        QCOMPARE(dialog.minutesField->text(), QStringLiteral("8"));
        dialog.applyButton->click();
        QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{8, true, true, true}));

        dialog.timeLimitBox->click();
        QVERIFY(!dialog.showClockBox->isChecked());
        QVERIFY(!dialog.showClockBox->isEnabled() && !dialog.minutesField->isEnabled() &&
                !dialog.minutesCounter->isEnabled() && !dialog.timeIntervalLabel->isEnabled());
        QCOMPARE(dialog.minutesField->text(), QStringLiteral("0"));
        QCOMPARE(program.state.remainingMinutes, 0);
        dialog.applyButton->click();
        QVERIFY(dialog.isVisible());
        dialog.timeExitButton->click();
    });
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(storedTimeSettings(work), (TimeSettingsRecord{0, false, false, false}));
    QCOMPARE(work.bytes(QStringLiteral("timdat.dat")), QByteArray(8, '\0'));
    QCOMPARE(noticeCleared, 1);
}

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
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        dialog.minutesField->selectAll();
        QTest::keyClick(dialog.minutesField, Qt::Key_Delete);
        QTest::keyClicks(dialog.minutesField, typed);
        dialog.applyButton->click();
        dialog.timeExitButton->click();
    });
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(storedTimeSettings(work).minutes, stored);
    QCOMPARE(dialog.minutesField->text(), QString::number(stored));
    QCOMPARE(dialog.minutesCounter->position(), stored);
}

void SettingsDialogTest::tickingWithNoMinutesSaysNoLimit() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    SettingsDialog& dialog = program.dialog();
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget*) {
        dialog.timeLimitBox->click();  // with the field's 1 minute: nothing to say
        dialog.timeLimitBox->click();  // unticked: the field shows 0
        QCOMPARE(dialog.minutesField->text(), QStringLiteral("0"));
        QCOMPARE(driver.seen.size(), 2);
        dialog.timeLimitBox->click();
        QVERIFY(dialog.timeLimitBox->isChecked());
        dialog.timeExitButton->click();
    });
    driver.thenAccept();
    program.openSettings();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 3);
    QCOMPARE(driver.seen.at(2).text,
             QStringLiteral("Время ответа не задано: при 0 минутах время не ограничено.\n"
                            "Укажите число минут (от 1 до 100) и нажмите \"Применить\"."));
    QVERIFY(program.fakes.tone.beeps.empty());
}

void SettingsDialogTest::timeSettingsLoadTicksBoxes_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("limitOn");
    QTest::addColumn<bool>("showClock");
    QTest::addRow("limit with clock") << 12 << true << true;
    QTest::addRow("limit without clock") << 5 << true << false;
    QTest::addRow("limit of 0 minutes") << 0 << true << false;
    QTest::addRow("minutes with the limit off") << 9 << false << true;
}

void SettingsDialogTest::timeSettingsLoadTicksBoxes() {
    QFETCH(int, minutes);
    QFETCH(bool, limitOn);
    QFETCH(bool, showClock);
    TempWork work;
    work.writeQuestionCount(3);
    const TimeSettingsRecord stored{minutes, limitOn, limitOn, showClock};
    writeTimeSettings(work, stored);
    Program program(work);
    program.start();
    const SettingsDialog& dialog = program.dialog();
    QCOMPARE(program.state.currentTimeSettings, stored);
    QCOMPARE(dialog.timeLimitBox->isChecked(), limitOn);
    QCOMPARE(dialog.showClockBox->isChecked(), limitOn && showClock);
    QCOMPARE(dialog.minutesField->isEnabled(), limitOn);
    QCOMPARE(dialog.minutesField->text(), limitOn ? QString::number(minutes) : QStringLiteral("1"));
    QCOMPARE(dialog.minutesCounter->position(), limitOn ? minutes : 1);
    QCOMPARE(program.state.remainingMinutes, limitOn ? minutes : 0);
    QCOMPARE(program.state.remainingSeconds, limitOn ? 1 : 0);

    // The load is the testing session's too: a limit switched off in the file leaves the
    // boxes as they are.
    writeTimeSettings(work, TimeSettingsRecord{});
    program.dialog().loadTimeSettings();
    QCOMPARE(program.state.currentTimeSettings, TimeSettingsRecord{});
    QCOMPARE(dialog.timeLimitBox->isChecked(), limitOn);
}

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
    QVERIFY(!program.dialog().timeLimitBox->isChecked());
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
    QVERIFY(program.forms().settingsGuard->passwordField->text().isEmpty());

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
        program.dialog().countdownTimer->stop();
        throw RunTimeError::fileNotFound(QStringLiteral("timdat.dat"));
    });
    ModalDriver driver;
    driver.thenAccept();
    program.dialog().countdownTimer->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 5000);
    QTRY_COMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, QStringLiteral("File not found: timdat.dat"));
}

QTEST_MAIN(SettingsDialogTest)
#include "tst_settings_dialog.moc"
