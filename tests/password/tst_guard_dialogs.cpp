// SPDX-License-Identifier: GPL-3.0-or-later
// The password guards of the running program, the edit guard above all: the caption fits the
// title bar, and a typed password leaves neither the field's undo history nor the program's copy
// behind once its flow is over. The answer key and the grades stay behind the password while a
// session runs, and a run without a password says so at its first session.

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
#include "password/password_store.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "testing/testing_window.h"
#include "widget_lookup.h"
#include "widgets/guard_dialog.h"
#include "widgets/panel_button.h"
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

// Types password into a guard and presses its OK; any other dialog is closed unanswered.
ModalDriver::Answer typeIntoGuard(const QString& password) {
    return [password](QWidget* dialog) {
        if (auto* guard = qobject_cast<GuardDialog*>(dialog)) {
            widget<QLineEdit>(*guard, "passwordField").setText(password);
            widget<QPushButton>(*guard, "okButton").click();
        } else {
            qobject_cast<QDialog*>(dialog)->reject();
        }
    };
}

}  // namespace

class GuardDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionFitsTheTitleBar_data();
    void captionFitsTheTitleBar();
    void typedPasswordDoesNotStay_data();
    void typedPasswordDoesNotStay();
    void answersAndGradesAskThePassword_data();
    void answersAndGradesAskThePassword();
    void firstSessionWithoutPasswordSaysSoOnce_data();
    void firstSessionWithoutPasswordSaysSoOnce();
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
    QCOMPARE(program.testText().isEnabled(), accepted);

    QLineEdit* field = widgetPointer<QLineEdit>(*program.forms().editGuard, "passwordField");
    QVERIFY(field->text().isEmpty());
    QVERIFY(!undoBringsTextBack(field));
    if (!accepted) {
        QVERIFY(program.state.typedPassword.empty());
    }
}

void GuardDialogsTest::answersAndGradesAskThePassword_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("guardCaption");
    QTest::addColumn<QString>("openedTitle");
    QTest::addColumn<bool>("rightPassword");
    const struct {
        const char* function;
        const char16_t* guardCaption;
        const char16_t* openedTitle;
    } functions[] = {
        {"export", u"Пароль -> Экспорт теста", u"Экспорт теста"},
        {"journal", u"Пароль -> Журнал оценок", u"     Журнал оценок"},
        {"analysis", u"Пароль -> Анализ вопросов", u"Анализ вопросов"},
    };
    for (const auto& row : functions) {
        for (const bool right : {true, false}) {
            QTest::addRow("%s, %s", row.function, right ? "right password" : "wrong password")
                << QString::fromLatin1(row.function) << QString::fromUtf16(row.guardCaption)
                << QString::fromUtf16(row.openedTitle) << right;
        }
    }
}

// While a student sits the test the main window stays usable beside the testing window: the
// export of the answer key, the journal and the question analysis each ask for the password
// first, as Корректировать does, and a wrong one opens nothing.
void GuardDialogsTest::answersAndGradesAskThePassword() {
    QFETCH(QString, function);
    QFETCH(QString, guardCaption);
    QFETCH(QString, openedTitle);
    QFETCH(bool, rightPassword);
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    work.setPassword("kod7");
    RunningProgram program(work);
    program.start();
    program.click(Button::Testing);
    QVERIFY(program.forms().testing->isVisible());

    ModalDriver driver;
    driver.then(typeIntoGuard(rightPassword ? QStringLiteral("kod7") : QStringLiteral("kod8")));
    if (rightPassword) {
        driver.thenEscape();  // the function's own window or file dialog
    } else {
        driver.thenAccept();  // the wrong-password message
    }
    if (function == QLatin1String("export")) {
        widget<QPushButton>(program.main(), "exportButton").click();
    } else if (function == QLatin1String("journal")) {
        program.click(Button::Journal);
    } else {
        widget<PanelButton>(*program.forms().statistics, "itemAnalysisButton").click();
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(0).title, guardCaption);
    if (rightPassword) {
        QCOMPARE(driver.seen.at(1).title, openedTitle);
        QVERIFY(program.fakes.tone.beeps.empty());
    } else {
        QCOMPARE(driver.seen.at(1).text,
                 QStringLiteral("           Забыли пароль?\n           Повторите заново."));
        QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    }
}

void GuardDialogsTest::firstSessionWithoutPasswordSaysSoOnce_data() {
    QTest::addColumn<QString>("password");  // "-" for a par.dat removed after the start
    QTest::addColumn<bool>("said");
    QTest::addRow("no password") << QString() << true;
    QTest::addRow("a password") << QStringLiteral("kod7") << false;
    QTest::addRow("par.dat gone") << QStringLiteral("-") << false;
}

// With the installed empty password the first Тестировать of the run says that students can
// reach every teacher function until Пароль sets one; later sessions say nothing more.
void GuardDialogsTest::firstSessionWithoutPasswordSaysSoOnce() {
    QFETCH(QString, password);
    QFETCH(bool, said);
    TempWork work;
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    if (!password.isEmpty() && password != QLatin1String("-")) {
        work.setPassword(password.toStdString());
    }
    RunningProgram program(work);
    program.start();
    if (password == QLatin1String("-")) {
        QVERIFY(QFile::remove(password_store::passwordFilePath(work.folder)));
    }
    ModalDriver driver;
    if (said) {
        driver.thenAccept();
    }
    TestingWindow& testing = *program.forms().testing;
    for (int session = 0; session < 2; ++session) {
        program.click(Button::Testing);
        QVERIFY(testing.isVisible());
        testing.close();
    }
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), said ? 1 : 0);
    if (said) {
        QCOMPARE(driver.seen.at(0).text,
                 QStringLiteral("Пароль не задан. Пока он не задан кнопкой \"Пароль\", ученики во "
                                "время тестирования могут открыть любую функцию учителя: верные "
                                "ответы, журнал оценок, изменение теста."));
    }
}

QTEST_MAIN(GuardDialogsTest)
#include "tst_guard_dialogs.moc"
