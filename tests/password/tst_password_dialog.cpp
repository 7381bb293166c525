// SPDX-License-Identifier: GPL-3.0-or-later
// The password change dialog opened by "Пароль" on the main window, driven like a teacher would.

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "modal_driver.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "password/password_store.h"
#include "running_program.h"
#include "widget_lookup.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// Compared as a whole string, so the leading spaces and line breaks are part of what the box must
// show.
const QString kMismatchText = QStringLiteral(
    "        Новый пароль и пароль для\n        подтверждения не совпадают.\n        Повторите "
    "заново");
const QString kWrongCurrentText =
    QStringLiteral("       Неверно введен текущий пароль.\n       Повторите заново.");

// The program over a bank of two questions, started, with its password change dialog at hand.
struct Program : RunningProgram {
    // The question count has to be on disk before start(), so that the program opens a folder
    // already holding its two questions.
    explicit Program(TempWork& work) : RunningProgram(work) {
        work.writeQuestionCount(2);
        start();
    }
    // Tests call this again after the dialog has closed, to look for text left in its fields, so
    // the dialog must outlive its own showing.
    PasswordChangeDialog& dialog() const { return *forms().passwordChange; }
};

// Filled by position, top field first: {QString(), "neu", "neu"} leaves the current password empty
// and types the same new one twice.
struct Entries {
    QString current;
    QString newPassword;
    QString confirmation;
};

// Types the three entries into the change dialog, then closes it the given way.
ModalDriver::Answer typeAndThen(Entries entries, std::function<void(PasswordChangeDialog*)> close) {
    return [entries, close](QWidget* shown) {
        auto* dialog = qobject_cast<PasswordChangeDialog*>(shown);
        QVERIFY(dialog);
        QCOMPARE(dialog->focusWidget(), widgetPointer<QLineEdit>(*dialog, "currentPasswordField"));
        widget<QLineEdit>(*dialog, "currentPasswordField").setText(entries.current);
        widget<QLineEdit>(*dialog, "passwordField").setText(entries.newPassword);
        widget<QLineEdit>(*dialog, "confirmationField").setText(entries.confirmation);
        close(dialog);
    };
}

ModalDriver::Answer typeAndOk(Entries entries) {
    return typeAndThen(entries, [](PasswordChangeDialog* dialog) {
        widget<QPushButton>(*dialog, "okButton").click();
    });
}

// Empty, and no undo step brings a typed password back (a masked field undoes only typing, so
// the history is undone with the characters shown).
bool fieldsEmpty(const PasswordChangeDialog& dialog) {
    bool empty = true;
    for (QLineEdit* field : {widgetPointer<QLineEdit>(dialog, "currentPasswordField"),
                             widgetPointer<QLineEdit>(dialog, "passwordField"),
                             widgetPointer<QLineEdit>(dialog, "confirmationField")}) {
        empty = empty && field->text().isEmpty();
        field->setEchoMode(QLineEdit::Normal);
        for (int i = 0; i < 100 && empty && field->isUndoAvailable(); ++i) {
            field->undo();
            empty = field->text().isEmpty();
        }
        field->setEchoMode(QLineEdit::Password);
    }
    return empty;
}

// Reads the record from the folder afresh, so it judges what was saved and not what the program
// remembers. The entry is not cut here: 25 letters are verified as 25.
bool accepts(const TempWork& work, const QString& entry) {
    return password_store::verify(password_store::readStoredPassword(work.folder),
                                  cp1251::encode(entry));
}

}  // namespace

// Each test makes a TempWork first and then a Program over it. Answers must be queued on the
// ModalDriver before program.click(), because the click runs the modal dialog and comes back after
// it has closed. What happened is then read from driver.seen (the windows met, in order),
// driver.unexpected, the recorded beeps and the bytes of par.dat.
class PasswordDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutOfTheDialog();
    void tabMovesTopToBottom();
    void newPasswordHonouredByTheEditGuard();
    void wrongCurrentAndMismatchShowBothMessages();
    void closingWithoutOkEmptiesFields_data();
    void closingWithoutOkEmptiesFields();
    void refusedChangeShowsErrorBox_data();
    void refusedChangeShowsErrorBox();
};

void PasswordDialogTest::layoutOfTheDialog() {
    TempWork work;
    Program program(work);
    program.dialog().layout()->activate();
    const PasswordChangeDialog& dialog = program.dialog();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Смена пароля"));
    QCOMPARE(widget<QLabel>(dialog, "currentPasswordLabel").text().remove(QLatin1Char('&')),
             QStringLiteral("Введите текущий пароль:"));
    QCOMPARE(widget<QLabel>(dialog, "promptLabel").text().remove(QLatin1Char('&')),
             QStringLiteral("Введите новый пароль:"));
    QCOMPARE(widget<QLabel>(dialog, "confirmationLabel").text().remove(QLatin1Char('&')),
             QStringLiteral("Введите пароль для подтверждения:"));
    QCOMPARE(widget<QLabel>(dialog, "currentPasswordLabel").buddy(),
             widgetPointer<QLineEdit>(dialog, "currentPasswordField"));
    QCOMPARE(widget<QLabel>(dialog, "confirmationLabel").buddy(),
             widgetPointer<QLineEdit>(dialog, "confirmationField"));
    // Every password field shows each character as *, the change dialog's and the guards'.
    for (QLineEdit* edit :
         {widgetPointer<QLineEdit>(dialog, "currentPasswordField"),
          widgetPointer<QLineEdit>(dialog, "passwordField"),
          widgetPointer<QLineEdit>(dialog, "confirmationField"),
          widgetPointer<QLineEdit>(*program.forms().editGuard, "passwordField")}) {
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setText(QStringLiteral("kod7"));
        QCOMPARE(edit->displayText(), QStringLiteral("****"));
        edit->clear();
    }
    // Top to bottom: current, new, confirmation.
    QVERIFY(widget<QLineEdit>(dialog, "currentPasswordField").y() <
            widget<QLineEdit>(dialog, "passwordField").y());
    QVERIFY(widget<QLineEdit>(dialog, "passwordField").y() <
            widget<QLineEdit>(dialog, "confirmationField").y());
    QCOMPARE(widget<QPushButton>(dialog, "okButton").text().remove(QLatin1Char('&')),
             QStringLiteral("OK"));
    QVERIFY(widget<QPushButton>(dialog, "okButton").isDefault());
    QCOMPARE(widget<QPushButton>(dialog, "cancelButton").text().remove(QLatin1Char('&')),
             QStringLiteral("Отмена"));
    QCOMPARE(dialog.parentWidget(), nullptr);
}

void PasswordDialogTest::tabMovesTopToBottom() {
    TempWork work;
    Program program(work);
    QList<QWidget*> visited;
    ModalDriver driver;
    driver.then([&visited](QWidget* widget) {
        auto* dialog = qobject_cast<PasswordChangeDialog*>(widget);
        QVERIFY(dialog);
        visited.append(dialog->focusWidget());
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            visited.append(dialog->focusWidget());
        }
        dialog->reject();
    });
    program.click(Button::Password);
    QVERIFY(driver.unexpected.isEmpty());
    const PasswordChangeDialog& dialog = program.dialog();
    // Current, new, confirmation, OK, Отмена, and round again to the top.
    QCOMPARE(visited, (QList<QWidget*>{widgetPointer<QLineEdit>(dialog, "currentPasswordField"),
                                       widgetPointer<QLineEdit>(dialog, "passwordField"),
                                       widgetPointer<QLineEdit>(dialog, "confirmationField"),
                                       widgetPointer<QPushButton>(dialog, "okButton"),
                                       widgetPointer<QPushButton>(dialog, "cancelButton"),
                                       widgetPointer<QLineEdit>(dialog, "currentPasswordField")}));
}

void PasswordDialogTest::newPasswordHonouredByTheEditGuard() {
    TempWork work;
    Program program(work);
    const QString entry = QStringLiteral("абвгдежзийклмнопрстуфхцчш");
    QCOMPARE(entry.size(), 25);
    ModalDriver driver;
    driver.then(typeAndOk({QString(), entry, entry}));
    program.click(Button::Password);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);  // no message for the cut
    QVERIFY(program.fakes.tone.beeps.empty());
    QVERIFY(fieldsEmpty(program.dialog()));
    QVERIFY(!program.dialog().isVisible());
    // Stored as the first 20: a guard comparing the whole entry takes only those 20.
    QVERIFY(accepts(work, entry.left(20)));
    QVERIFY(!accepts(work, entry));

    // The edit guard cuts its entry to 20, so it takes both the 25 and the first 20.
    for (const QString& typed : {entry, entry.left(20)}) {
        driver.thenPassword(typed);
        program.click(Button::Create);
        QVERIFY2(program.testText().isEnabled(), qPrintable(typed));
        driver.thenAccept();  // the empty text's error box; back to the test as it was
        program.click(Button::Save);
        QVERIFY(!program.testText().isEnabled());
    }
    // The old, empty password no longer opens it.
    driver.thenPassword(QString()).thenAccept();
    program.click(Button::Create);
    QVERIFY(!program.testText().isEnabled());
    QVERIFY(driver.unexpected.isEmpty());

    // Removing it again: the right current password and both new fields empty.
    driver.then(typeAndOk({entry, QString(), QString()}));
    program.click(Button::Password);
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), QByteArray(22, '\0'));
    driver.thenPassword(QString());
    program.click(Button::Create);
    QVERIFY(program.testText().isEnabled());
    QVERIFY(driver.unexpected.isEmpty());
}

void PasswordDialogTest::wrongCurrentAndMismatchShowBothMessages() {
    TempWork work;
    work.setPassword("kod7");
    Program program(work);
    // Taken after the start, so that anything the start itself writes is not blamed on the refused
    // change.
    const QByteArray before = work.bytes(QStringLiteral("par.dat"));
    ModalDriver driver;
    // Both errors at once: kod8 is not the stored kod7, and neu differs from nue. Three answers
    // are needed, one for the dialog and two for the boxes.
    driver.then(typeAndOk({QStringLiteral("kod8"), QStringLiteral("neu"), QStringLiteral("nue")}))
        .thenAccept()
        .thenAccept();
    program.click(Button::Password);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 3);
    // seen[0] is the dialog itself. The mismatch is reported before the wrong current password,
    // and one error does not hide the other.
    QCOMPARE(driver.seen[1].title, QStringLiteral("Совпадение паролей"));
    QCOMPARE(driver.seen[1].text, kMismatchText);
    QCOMPARE(driver.seen[2].title, QStringLiteral("Проверка текущего пароля"));
    QCOMPARE(driver.seen[2].text, kWrongCurrentText);
    QCOMPARE(program.fakes.tone.beeps,
             (std::vector<std::pair<int, int>>{{1000, 200}, {1000, 200}}));
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), before);
    QVERIFY(fieldsEmpty(program.dialog()));

    // Only the mismatch: one beep, one message, the password stays.
    driver.then(typeAndOk({QStringLiteral("kod7"), QStringLiteral("neu"), QStringLiteral("nue")}))
        .thenAccept();
    program.click(Button::Password);
    // The driver and the beep list keep counting from the first round: 3 windows + 2 = 5, so the
    // new message is seen[4], and 2 beeps + 1 = 3.
    QCOMPARE(driver.seen.size(), 5);
    QCOMPARE(driver.seen[4].title, QStringLiteral("Совпадение паролей"));
    QCOMPARE(program.fakes.tone.beeps.size(), std::size_t(3));
    QVERIFY(accepts(work, QStringLiteral("kod7")));
    QVERIFY(driver.unexpected.isEmpty());
}

void PasswordDialogTest::closingWithoutOkEmptiesFields_data() {
    // The number picks the branch in the closing lambda of the test.
    QTest::addColumn<int>("way");
    QTest::addRow("Отмена") << 0;
    QTest::addRow("Escape") << 1;
    QTest::addRow("close box") << 2;
}

void PasswordDialogTest::closingWithoutOkEmptiesFields() {
    QFETCH(int, way);
    TempWork work;
    work.setPassword("kod7");
    Program program(work);
    const QByteArray before = work.bytes(QStringLiteral("par.dat"));
    ModalDriver driver;
    driver.then(typeAndThen(
        {QStringLiteral("kod7"), QStringLiteral("neu"), QStringLiteral("neu")},
        [way](PasswordChangeDialog* dialog) {
            if (way == 0) {
                widget<QPushButton>(*dialog, "cancelButton").click();
            } else if (way == 1) {
                QTest::keyClick(widgetPointer<QLineEdit>(*dialog, "passwordField"), Qt::Key_Escape);
            } else {
                QCloseEvent close;
                QApplication::sendEvent(dialog, &close);
            }
        }));
    program.click(Button::Password);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(!program.dialog().isVisible());
    QVERIFY(fieldsEmpty(program.dialog()));
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), before);
    QVERIFY(program.fakes.tone.beeps.empty());
}

void PasswordDialogTest::refusedChangeShowsErrorBox_data() {
    QTest::addColumn<QByteArray>("parDat");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("message");
    QByteArray damaged(22, '\0');
    // Neither zero, which means no password, nor the marker of a hashed record, so the record
    // cannot be read as either.
    damaged[0] = 3;
    QTest::addRow("damaged record") << damaged << "neu"
                                    << "повреждён";
    // The check mark has no CP1251 code. The message must quote that very character, so the column
    // holds it in its quotation marks.
    QTest::addRow("character outside CP1251") << QByteArray(22, '\0') << "пароль✓"
                                              << "«✓»";
}

void PasswordDialogTest::refusedChangeShowsErrorBox() {
    QFETCH(QByteArray, parDat);
    QFETCH(QString, newPassword);
    QFETCH(QString, message);
    TempWork work;
    Program program(work);
    // Written after the start, so the change must read the record when OK is pressed and cannot
    // rely on what the start found.
    work.writeBytes(QStringLiteral("par.dat"), parDat);
    ModalDriver driver;
    // The empty current password is right for the zeroed record, so there the new password alone
    // is the reason for the refusal.
    driver.then(typeAndOk({QString(), newPassword, newPassword})).thenAccept();
    program.click(Button::Password);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen[1].title, QStringLiteral("Ошибка"));
    // The column holds a fragment, so the rest of the wording may change; on failure the full text
    // is printed.
    QVERIFY2(driver.seen[1].text.contains(message), qPrintable(driver.seen[1].text));
    // A refusal leaves the file as it was, and a damaged record is not replaced either.
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), parDat);
    QVERIFY(fieldsEmpty(program.dialog()));
    QVERIFY(!program.dialog().isVisible());
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(PasswordDialogTest)
#include "tst_password_dialog.moc"
