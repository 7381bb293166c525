// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only notes on the sky-blue background: the messages' texts, the previous settings and
// the terms of use keep their text whatever is typed into them, and show no frame.

#include <QPlainTextEdit>
#include <QtTest>

#include "program_windows_list.h"
#include "running_program.h"
#include "widget_lookup.h"
#include "widgets/looks.h"

namespace {

QWidget* windowNamed(const Forms& forms, const QByteArray& name) {
    for (const ProgramWindow& window : kProgramWindows) {
        if (name == window.name) {
            return window.of(forms);
        }
    }
    return nullptr;
}

}  // namespace

class ReadOnlyNotesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noteKeepsItsText_data();
    void noteKeepsItsText();
};

void ReadOnlyNotesTest::noteKeepsItsText_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("note");
    QTest::addRow("wrong password") << QByteArray("wrongPassword") << QByteArray("messageText");
    QTest::addRow("wrong current password")
        << QByteArray("currentPasswordMessage") << QByteArray("messageText");
    QTest::addRow("confirmation mismatch")
        << QByteArray("mismatchMessage") << QByteArray("messageText");
    QTest::addRow("settings rejected") << QByteArray("settingsError") << QByteArray("messageText");
    QTest::addRow("previous settings") << QByteArray("settings") << QByteArray("previousSettings");
    QTest::addRow("terms of use") << QByteArray("about") << QByteArray("termsText");
}

void ReadOnlyNotesTest::noteKeepsItsText() {
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, note);
    ProgramInFreshFolder fresh;
    QWidget* shown = windowNamed(fresh.program.forms(), window);
    QVERIFY2(shown, window.constData());
    auto& text = widget<QPlainTextEdit>(*shown, note.constData());
    QVERIFY(text.isReadOnly());
    QCOMPARE(text.frameShape(), QFrame::NoFrame);
    QCOMPARE(text.palette().color(QPalette::Base), looks::skyBlue());

    text.setPlainText(QStringLiteral("прежний текст"));
    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("abc"));
    QTest::keyClick(&text, Qt::Key_Backspace);
    QTest::keyClick(&text, Qt::Key_Delete);
    QCOMPARE(text.toPlainText(), QStringLiteral("прежний текст"));
}

QTEST_MAIN(ReadOnlyNotesTest)
#include "tst_read_only_notes.moc"
