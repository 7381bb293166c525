// SPDX-License-Identifier: GPL-3.0-or-later
// The program speaks one language and answers the keyboard: its message boxes carry Russian
// captions and buttons whatever Qt's own language, Qt's dialogs speak Russian on a Russian
// system, the font falls back to the system's when Tahoma is missing, and Enter presses a
// focused panel button.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "modal_driver.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/panel_button.h"
#include "widgets/qt_translations.h"

namespace {

using Show = std::function<int()>;

// Checks captions, button texts, fonts and key handling on real widgets. The message box test
// queues a callback on a ModalDriver, opens the box through the row's function, and compares what
// the callback saw with the row. The key test builds a small dialog with a competing default
// button and counts the clicks each button receives. The last test installs a translation for the
// whole application, so it must stay behind the tests that expect Qt to speak English.
bool hasCyrillic(const QString& text) {
    // Ё and ё lie outside the ranges А-Я and а-я and have to be listed separately. One Cyrillic
    // letter anywhere is enough for a match.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, and the last one depends on that.
class LanguageAndKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageBoxesAreRussian_data();
    void messageBoxesAreRussian();
    void fontIsTahomaOrTheSystemFontInPoints();
    void enterAndSpacePressAFocusedPanelButton_data();
    void enterAndSpacePressAFocusedPanelButton();
    // Last: it installs Qt's Russian translation for the rest of the run.
    void qtDialogsSpeakRussianOnARussianSystem();
};

// A row holds a function that opens one box, what the box must show, the button to press and the
// number the function must then return. Boxes without an answer return a fixed 0.
void LanguageAndKeysTest::messageBoxesAreRussian_data() {
    QTest::addColumn<Show>("show");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");

    const QString ok = QStringLiteral("ОК");
    const QString yes = QStringLiteral("Да");
    const QString no = QStringLiteral("Нет");
    QTest::addRow("error") << Show([] {
        showErrorBox(QStringLiteral("сбой"));
        return 0;
    }) << QStringLiteral("Ошибка")
                           << QStringLiteral("сбой") << QStringList{ok} << ok << 0;
    // An int is thrown, which is no std::exception and carries no message, so the handler has to
    // fall back on its general text.
    QTest::addRow("unknown error in a handler") << Show([] {
        runHandler([] { throw 42; });
        return 0;
    }) << QStringLiteral("Ошибка") << QStringLiteral("Неизвестная ошибка")
                                                << QStringList{ok} << ok << 0;
    QTest::addRow("information") << Show([] {
        message_boxes::showInformation(QStringLiteral("готово"));
        return 0;
    }) << QStringLiteral("Информация")
                                 << QStringLiteral("готово") << QStringList{ok} << ok << 0;
    QTest::addRow("plain") << Show([] {
        message_boxes::showPlainMessage(QStringLiteral("просто"));
        return 0;
    }) << QStringLiteral("Зачёт")
                           << QStringLiteral("просто") << QStringList{ok} << ok << 0;
    // The bool answer is turned into an int to share the result column: yes is 1 and no is 0.
    QTest::addRow("confirm, yes") << Show([] {
        return int(message_boxes::confirm(QStringLiteral("точно?")));
    }) << QStringLiteral("Подтверждение")
                                  << QStringLiteral("точно?") << QStringList{yes, no} << yes << 1;
    QTest::addRow("confirm, no") << Show([] {
        return int(message_boxes::confirm(QStringLiteral("точно?")));
    }) << QStringLiteral("Подтверждение")
                                 << QStringLiteral("точно?") << QStringList{yes, no} << no << 0;
    QTest::addRow("destructive, yes")
        << Show([] { return int(message_boxes::confirmDestructive(QStringLiteral("удалить?"))); })
        << QStringLiteral("Подтверждение") << QStringLiteral("удалить?") << QStringList{yes, no}
        << yes << 1;
    // The expected value is taken from the enumeration itself, so the row keeps working if its
    // numbers change.
    QTest::addRow("unsaved, discard")
        << Show([] { return int(message_boxes::askAboutUnsaved(QStringLiteral("сохранить?"))); })
        << QStringLiteral("Подтверждение") << QStringLiteral("сохранить?")
        << QStringList{QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"),
                       QStringLiteral("Отмена")}
        << QStringLiteral("Не сохранять") << int(message_boxes::UnsavedChoice::Discard);
    QTest::addRow("unsaved, save")
        << Show([] { return int(message_boxes::askAboutUnsaved(QStringLiteral("сохранить?"))); })
        << QStringLiteral("Подтверждение") << QStringLiteral("сохранить?")
        << QStringList{QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"),
                       QStringLiteral("Отмена")}
        << QStringLiteral("Сохранить") << int(message_boxes::UnsavedChoice::Save);
    QTest::addRow("yes only") << Show([] {
        message_boxes::confirmYesOnly(QStringLiteral("понятно"));
        return 0;
    }) << QStringLiteral("Подтверждение")
                              << QStringLiteral("понятно") << QStringList{yes} << yes << 0;
}

// Qt itself speaks English here (the tests run in the C locale without translations), so every
// Russian word on a box comes from the program.
void LanguageAndKeysTest::messageBoxesAreRussian() {
    QFETCH(Show, show);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(int, result);

    QString seenCaption;
    QStringList seenButtons;
    bool pressed = false;
    // The answer must be queued before show() is called, because show() does not return until the
    // box is closed. The callback runs inside that call, so it may hold the locals by reference.
    ModalDriver driver;
    driver.then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Some other dialog is closed so that show() can return; the comparisons further down then
        // report the failure.
        if (!box) {
            dialog->close();
            return;
        }
        seenCaption = box->windowTitle();
        // The loop goes on after the click, so the texts of all buttons are collected and not just
        // those up to the pressed one.
        for (QAbstractButton* button : box->buttons()) {
            seenButtons << button->text();
            if (button->text() == press) {
                pressed = true;
                button->click();
            }
        }
        // If the wanted button is missing, the box is closed here instead of blocking the test,
        // and QVERIFY(pressed) fails later.
        if (!pressed) {
            box->close();
        }
    });
    const int answer = show();

    QVERIFY(driver.unexpected.isEmpty());
    // Exactly one dialog may appear; a second message after the first would be counted here.
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(driver.seen.front().text, text);
    // The order of buttons in a box depends on the platform's style, so both lists are sorted and
    // only the set of texts is compared.
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
    QVERIFY(pressed);
    QCOMPARE(answer, result);
}

void LanguageAndKeysTest::fontIsTahomaOrTheSystemFontInPoints() {
    // Decided on the machine at hand, so the test holds with and without Tahoma installed.
    const QString expected = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                                 ? QStringLiteral("Tahoma")
                                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QCOMPARE(looks::fontFamily(), expected);

    const QFont nine = looks::uiFont(9);
    QCOMPARE(nine.family(), expected);
    QCOMPARE(nine.pointSizeF(), 9.0);
    QCOMPARE(nine.pixelSize(), -1);  // sized in points, so the font DPI applies

    // A height in pixels at 96 dpi becomes three quarters of it in points.
    const QFont heading = looks::tahoma(16, true);
    QCOMPARE(heading.family(), expected);
    // 16 pixels * 72 / 96 = 12 points.
    QCOMPARE(heading.pointSizeF(), 12.0);
    QCOMPARE(heading.pixelSize(), -1);
    QVERIFY(heading.bold());

    QWidget window;
    looks::applyWindowLooks(&window);
    QCOMPARE(window.font().family(), expected);
    // 8.25 points are 11 pixels at 96 dpi.
    QCOMPARE(window.font().pointSizeF(), 8.25);
    QCOMPARE(window.palette().color(QPalette::Window), looks::skyBlue());
}

void LanguageAndKeysTest::enterAndSpacePressAFocusedPanelButton_data() {
    QTest::addColumn<bool>("inRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Two places with three keys each give six rows, and the place becomes part of the row's name.
    for (const bool inRow : {false, true}) {
        const char* where = inRow ? "in a row" : "alone";
        QTest::addRow("Return, %s", where)
            << inRow << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::NoModifier);
        // The keypad's Enter is a different key code from Return and arrives with the keypad
        // modifier, so it has a row of its own.
        QTest::addRow("keypad Enter, %s", where)
            << inRow << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::addRow("Space, %s", where)
            << inRow << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::NoModifier);
    }
}

// In a dialog whose default button would otherwise take Enter.
void LanguageAndKeysTest::enterAndSpacePressAFocusedPanelButton() {
    QFETCH(bool, inRow);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    PanelButton* panel = nullptr;
    if (inRow) {
        auto* row = new PanelRow(&dialog);
        row->addButton(QStringLiteral("Первая"));
        panel = row->addButton(QStringLiteral("Вторая"));
        layout->addWidget(row);
    } else {
        panel = new PanelButton(QStringLiteral("Панель"), &dialog);
        layout->addWidget(panel);
    }
    auto* fallback = new QPushButton(QStringLiteral("ОК"), &dialog);
    fallback->setDefault(true);
    layout->addWidget(fallback);
    int panelClicks = 0;
    int fallbackClicks = 0;
    connect(panel, &QPushButton::clicked, &dialog, [&] { ++panelClicks; });
    connect(fallback, &QPushButton::clicked, &dialog, [&] { ++fallbackClicks; });

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, 30000));
    panel->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel, 30000);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(panelClicks, 1);
    QCOMPARE(fallbackClicks, 0);
    QVERIFY(dialog.isVisible());
}

void LanguageAndKeysTest::qtDialogsSpeakRussianOnARussianSystem() {
    // A function and not a stored string, because the text has to be looked up again after a
    // translation is installed. Without one, translate returns the source text.
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    // A German system must be refused and leave Qt in English. This comes before the Russian
    // installation, which would change the answer.
    QVERIFY(!qt_translations::install(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(lookIn(), QStringLiteral("Look in:"));

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Skipped only here, so the German part above is checked on each machine.
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ru.qm"))) {
        QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
    }
    QVERIFY(qt_translations::install(QLocale(QLocale::Russian, QLocale::Russia)));
    QVERIFY2(hasCyrillic(lookIn()), qPrintable(lookIn()));

    // An open dialog drawn by Qt itself names its buttons in Russian.
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // A native dialog has no Qt child widgets to inspect. Set before findChild, so that the button
    // box exists by then.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    // An empty list would let the loop below pass without checking a single button.
    QVERIFY(!buttons->buttons().isEmpty());
    for (QAbstractButton* button : buttons->buttons()) {
        QVERIFY2(hasCyrillic(button->text()), qPrintable(button->text()));
    }
}

// Creates the application and runs the slots one after another in a single process, which is why
// an installed translation lasts until the end.
QTEST_MAIN(LanguageAndKeysTest)
#include "tst_language_and_keys.moc"
