// SPDX-License-Identifier: GPL-3.0-or-later
// The password guards of the running program, the edit guard above all: the caption fits the
// title bar, and a typed password leaves neither the field's undo history nor the program's copy
// behind once its flow is over.

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/main_window.h"
#include "modal_driver.h"
#include "password/edit_guard.h"
#include "running_program.h"
#include "widgets/guard_dialog.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

const char* const kTitleBar = "QMdiSubWindowTitleBar";

// Sets the title bar font for as long as it lives.
class TitleBarFont {
public:
    explicit TitleBarFont(int pixelSize) : before_(QApplication::font(kTitleBar)) {
        set(pixelSize);
    }
    ~TitleBarFont() { QApplication::setFont(before_, kTitleBar); }
    void set(int pixelSize) {
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        QApplication::setFont(font, kTitleBar);
    }

private:
    QFont before_;
};

// The caption in the title bar's font, bold as title bars mostly draw it, and three buttons
// at least as wide as a line of that font is high.
int neededWidth(const QString& caption) {
    QFont font = QApplication::font(kTitleBar);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 3 * metrics.height();
}

QList<GuardDialog*> guards() {
    QList<GuardDialog*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* guard = qobject_cast<GuardDialog*>(window)) {
            found.append(guard);
        }
    }
    return found;
}

// Whether some undo step, with the characters shown, brings back text into the field.
bool undoBringsTextBack(QLineEdit* field) {
    const QLineEdit::EchoMode echo = field->echoMode();
    field->setEchoMode(QLineEdit::Normal);  // a masked field undoes only typing
    bool broughtBack = false;
    for (int i = 0; i < 100 && field->isUndoAvailable() && !broughtBack; ++i) {
        field->undo();
        broughtBack = !field->text().isEmpty();
    }
    field->setEchoMode(echo);
    return broughtBack;
}

}  // namespace

class GuardDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionFitsTheTitleBar_data();
    void captionFitsTheTitleBar();
    void typedPasswordDoesNotStay_data();
    void typedPasswordDoesNotStay();
};

void GuardDialogsTest::captionFitsTheTitleBar_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::addRow("small") << 11;
    QTest::addRow("usual") << 16;
    QTest::addRow("large") << 24;
}

void GuardDialogsTest::captionFitsTheTitleBar() {
    QFETCH(int, pixelSize);
    TempWork work;
    work.writeQuestionCount(2);
    TitleBarFont titleBarFont(pixelSize);
    RunningProgram program(work);
    program.start();
    Forms& forms = program.forms();  // builds every window that is made at first use
    const QList<GuardDialog*> all = guards();
    QVERIFY(all.contains(forms.editGuard));
    for (GuardDialog* guard : all) {
        guard->layout()->activate();
        QVERIFY2(guard->width() >= neededWidth(guard->windowTitle()),
                 qPrintable(guard->windowTitle()));
    }

    // The font at the showing counts, not the one at the creation.
    titleBarFont.set(pixelSize * 2);
    GuardDialog* editGuard = program.forms().editGuard;
    const int needed = neededWidth(editGuard->windowTitle());
    QVERIFY(editGuard->width() < needed);
    editGuard->show();
    QVERIFY2(editGuard->width() >= needed, qPrintable(QString::number(editGuard->width())));
    editGuard->hide();
}

void GuardDialogsTest::typedPasswordDoesNotStay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("way");  // 0 OK, 1 Отмена, 2 Escape
    QTest::addColumn<bool>("accepted");
    QTest::addRow("right password") << QStringLiteral("kod7") << 0 << true;
    QTest::addRow("wrong password") << QStringLiteral("kod8") << 0 << false;
    QTest::addRow("Отмена") << QStringLiteral("kod7") << 1 << false;
    QTest::addRow("Escape") << QStringLiteral("kod7") << 2 << false;
}

void GuardDialogsTest::typedPasswordDoesNotStay() {
    QFETCH(QString, typed);
    QFETCH(int, way);
    QFETCH(bool, accepted);
    TempWork work;
    work.writeQuestionCount(2);
    work.setPassword("kod7");
    RunningProgram program(work);
    program.start();
    // What an earlier accepted entry could have left behind.
    program.state.typedPassword.assign(QStringLiteral("kod7"));
    ModalDriver driver;
    driver.then([typed, way](QWidget* guard) {
        auto* field = guard->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTest::keyClicks(field, typed);
        if (way == 0) {
            guard->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        } else if (way == 1) {
            guard->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        } else {
            QTest::keyClick(field, Qt::Key_Escape);
        }
    });
    if (way == 0 && !accepted) {
        driver.thenAccept();  // the wrong-password message
    }
    program.click(Button::Create);
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(program.main().testText->isEnabled(), accepted);

    QLineEdit* field = program.forms().editGuard->passwordField;
    QVERIFY(field->text().isEmpty());
    QVERIFY(!undoBringsTextBack(field));
    if (!accepted) {
        QVERIFY(program.state.typedPassword.empty());
    }
}

QTEST_MAIN(GuardDialogsTest)
#include "tst_guard_dialogs.moc"
