// SPDX-License-Identifier: GPL-3.0-or-later
// The start builds only the main window; every other window is built when first asked for,
// while what its creation handler tells the teacher or changes in the run happens at start.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/forms.h"
#include "app/main_window.h"
#include "help/about_window.h"
#include "modal_driver.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_files.h"
#include "topics/topics_guard.h"
#include "widget_lookup.h"
#include "widgets/up_down.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// A limit of five minutes with the clock shown, as timdat.dat holds it.
const TimeSettingsRecord kStoredLimit{5, false, true, true};

QList<QWidget*> builtWindows() {
    return QApplication::topLevelWidgets();
}

// The message of a full read of the picture, which the start-up check must give as well.
QString readError(const QString& path) {
    QImageReader reader(path);
    return reader.read().isNull() ? reader.errorString() : QString();
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheMainWindowIsBuilt();
    void settingsBuiltLaterShowWhatTheStartLoaded();
    void aboutBuiltLaterShowsItsPicture();
    void damagedPicturesAreReportedAtStart_data();
    void damagedPicturesAreReportedAtStart();
    void startMessagesKeepTheirOrder();
};

void StartUpTest::onlyTheMainWindowIsBuilt() {
    TempWork work;
    work.writeQuestionCount(2);
    settings_files::saveTimeSettings(work.folder, kStoredLimit);
    RunningProgram program(work);
    ModalDriver driver;
    program.start();
    QVERIFY(driver.seen.isEmpty());
    QCOMPARE(builtWindows(), QList<QWidget*>{&program.main()});
    // The time settings load still ran: the limit is on and the countdown set to it.
    QCOMPARE(program.state.currentTimeSettings, (TimeSettingsRecord{5, true, true, true}));
    QCOMPARE(program.state.remainingMinutes, 5);
    QCOMPARE(program.state.remainingSeconds, 1);

    program.forms();
    QVERIFY(builtWindows().contains(static_cast<QWidget*>(program.forms().topicsGuard)));
    QVERIFY(driver.seen.isEmpty());
}

// The dialog shows the time settings as read at start, even when the file changed since, and
// building it changes nothing in the run; its clock is decoded at its first showing.
void StartUpTest::settingsBuiltLaterShowWhatTheStartLoaded() {
    TempWork work;
    work.writeQuestionCount(2);
    settings_files::saveTimeSettings(work.folder, kStoredLimit);
    RunningProgram program(work);
    ModalDriver driver;
    program.start();
    settings_files::saveTimeSettings(work.folder, TimeSettingsRecord{});
    program.state.remainingMinutes = 2;  // as a countdown running down would leave it
    const TimeSettingsRecord atStart = program.state.currentTimeSettings;

    const SettingsDialog& dialog = *program.forms().settings;
    const auto& minutesField = widget<QLineEdit>(dialog, "minutesField");
    const auto& clockPicture = widget<QLabel>(dialog, "clockPicture");
    QVERIFY(widget<QCheckBox>(dialog, "timeLimitBox").isChecked());
    QVERIFY(widget<QCheckBox>(dialog, "showClockBox").isChecked());
    QVERIFY(minutesField.isEnabled());
    QCOMPARE(minutesField.text(), QStringLiteral("5"));
    QCOMPARE(widget<UpDown>(dialog, "minutesCounter").position(), 5);
    QCOMPARE(program.state.currentTimeSettings, atStart);
    QCOMPARE(program.state.remainingMinutes, 2);

    QVERIFY(clockPicture.pixmap().isNull());
    program.forms().settings->show();
    QVERIFY(!clockPicture.pixmap().isNull());
    program.forms().settings->hide();
    QVERIFY(driver.seen.isEmpty());
}

void StartUpTest::aboutBuiltLaterShowsItsPicture() {
    TempWork work;
    work.writeQuestionCount(2);
    const QImage picture(work.file(QStringLiteral("sholl.bmp")));
    QVERIFY(!picture.isNull());
    RunningProgram program(work);
    ModalDriver driver;
    program.start();

    program.click(Button::About);
    const AboutWindow* about = program.forms().about;
    QVERIFY(about->isVisible());
    QCOMPARE(widget<QLabel>(*about, "schoolPicture").pixmap().size(), picture.size());
    QVERIFY(!widget<QLabel>(*about, "makerLabel").text().isEmpty());
    QVERIFY(driver.seen.isEmpty());
}

void StartUpTest::damagedPicturesAreReportedAtStart_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("damage");
    for (const char* picture : {"sholl.bmp", "clock.bmp"}) {
        for (const char* damage : {"missing", "empty", "not a picture", "too large"}) {
            QTest::addRow("%s %s", picture, damage)
                << QString::fromLatin1(picture) << QString::fromLatin1(damage);
        }
    }
}

// The same message as a full read gives, at start, once; the window built later has no picture
// and says nothing more.
void StartUpTest::damagedPicturesAreReportedAtStart() {
    QFETCH(QString, picture);
    QFETCH(QString, damage);
    TempWork work;
    work.writeQuestionCount(2);
    const QString path = work.file(picture);
    if (damage == QStringLiteral("missing")) {
        QFile::remove(path);
    } else if (damage == QStringLiteral("empty")) {
        work.writeBytes(picture, QByteArray());
    } else if (damage == QStringLiteral("not a picture")) {
        work.writeBytes(picture, QByteArray("BMnot really a bitmap"));
    } else {
        // Width and height far beyond any real picture, in a header that is otherwise whole.
        work.writeBytes(picture, work.bytes(picture).replace(
                                     18, 8, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8)));
    }
    QString expected;
    if (picture == QStringLiteral("clock.bmp")) {
        expected = picture + QStringLiteral(": ") + readError(path);
    } else if (damage == QStringLiteral("missing")) {
        expected = QStringLiteral("Рисунок не найден: файла \"%1\" нет.").arg(path);
    } else {
        expected =
            QStringLiteral("Рисунок \"%1\" не удалось прочитать: %2.").arg(path, readError(path));
    }
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept();
    program.start();
    QCOMPARE(builtWindows(), QList<QWidget*>{&program.main()});
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.first().text, expected);

    const Forms& forms = program.forms();
    forms.about->show();
    forms.settings->show();
    QVERIFY(widget<QLabel>(*forms.about, "schoolPicture").pixmap().isNull() ==
            (picture == QStringLiteral("sholl.bmp")));
    QVERIFY(widget<QLabel>(*forms.settings, "clockPicture").pixmap().isNull() ==
            (picture == QStringLiteral("clock.bmp")));
    QVERIFY(!widget<QLabel>(*forms.about, "makerLabel").text().isEmpty());
    forms.about->hide();
    forms.settings->hide();
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.unexpected.isEmpty());
}

// The main window's own start files first, then the About window's picture, then the settings
// dialog's clock and time settings.
void StartUpTest::startMessagesKeepTheirOrder() {
    TempWork work;
    work.writeQuestionCount(2);
    for (const char* name : {"par.dat", "sholl.bmp", "clock.bmp"}) {
        QFile::remove(work.file(QString::fromLatin1(name)));
    }
    RunningProgram program(work);
    ModalDriver driver;
    driver.thenAccept().thenAccept().thenAccept();
    program.start();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 3);
    QVERIFY(!driver.seen[0].text.contains(QStringLiteral(".bmp")));
    QVERIFY(driver.seen[1].text.contains(QStringLiteral("sholl.bmp")));
    QVERIFY(driver.seen[2].text.startsWith(QStringLiteral("clock.bmp")));
}

QTEST_MAIN(StartUpTest)
#include "tst_start_up.moc"
