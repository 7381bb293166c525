// SPDX-License-Identifier: GPL-3.0-or-later
// The driver that answers the tests' dialogs: a file is chosen however early or late the dialog
// became active, and a dialog is closed for being left open only once nothing is answering it.

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "modal_driver.h"

namespace {

// An answer that first waits until the dialog is the active window, as it is when a loaded
// machine runs the answer late.
ModalDriver::Answer onceActive(ModalDriver::Answer answer) {
    return [answer](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog, 30000));
        answer(dialog);
    };
}

// A dialog with one button that opens a message box of its own.
struct DialogWithBox {
    DialogWithBox() : opener(&dialog) {
        QObject::connect(&opener, &QPushButton::clicked, &dialog, [this] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Вложенное"),
                            QStringLiteral("Текст"), QMessageBox::Ok, &dialog);
            box.exec();
        });
    }
    QDialog dialog;
    QPushButton opener;
};

}  // namespace

class ModalDriverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosesTheFile_data();
    void choosesTheFile();
    void answerStillRunningKeepsItsDialog();
    void dialogLeftOpenIsClosedAndReported_data();
    void dialogLeftOpenIsClosedAndReported();
};

void ModalDriverTest::choosesTheFile_data() {
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("offeredName");
    QTest::addColumn<bool>("active");
    for (bool active : {false, true}) {
        const char* when = active ? "once active" : "at once";
        QTest::addRow("open, %s", when) << false << QString() << active;
        QTest::addRow("save, %s", when) << true << QString() << active;
        QTest::addRow("save over an offered name, %s", when)
            << true << QStringLiteral("offered.txt") << active;
    }
}

void ModalDriverTest::choosesTheFile() {
    QFETCH(bool, saving);
    QFETCH(QString, offeredName);
    QFETCH(bool, active);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("chosen.rtf"));
    QFile existing(chosen);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QFileDialog dialog(nullptr, QString(), dir.path(), QStringLiteral("RTF (*.rtf)"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!offeredName.isEmpty()) {
        dialog.selectFile(offeredName);
    }
    ModalDriver driver;
    driver.then(active ? onceActive(chooseFile(chosen)) : chooseFile(chosen));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{chosen});
    QVERIFY(driver.unexpected.isEmpty());
}

// An answer that waits in an event loop after a nested dialog's answer has ended is still
// answering its own dialog, however long the wait.
void ModalDriverTest::answerStillRunningKeepsItsDialog() {
    DialogWithBox outer;
    ModalDriver driver;
    driver.closeLeftOpenAfter(50);
    driver
        .then([&outer](QWidget* dialog) {
            outer.opener.click();
            QTest::qWait(400);
            static_cast<QDialog*>(dialog)->accept();
        })
        .thenAccept();
    QCOMPARE(outer.dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Вложенное"));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
}

// An answer that leaves its dialog open (a failed check inside it) does not hang the test:
// the dialog is closed and reported, at the top level and inside another dialog's answer.
void ModalDriverTest::dialogLeftOpenIsClosedAndReported_data() {
    QTest::addColumn<bool>("nested");
    QTest::addRow("top level") << false;
    QTest::addRow("inside another answer") << true;
}

void ModalDriverTest::dialogLeftOpenIsClosedAndReported() {
    QFETCH(bool, nested);
    DialogWithBox outer;
    ModalDriver driver;
    driver.closeLeftOpenAfter(50);
    if (nested) {
        driver
            .then([&outer](QWidget* dialog) {
                outer.opener.click();
                static_cast<QDialog*>(dialog)->accept();
            })
            .then([](QWidget*) {});
    } else {
        driver.then([](QWidget*) {});
    }
    QCOMPARE(outer.dialog.exec(), int(nested ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(driver.unexpected.size(), 1);
    QCOMPARE(driver.unexpected.at(0).title,
             nested ? QStringLiteral("Вложенное") : outer.dialog.windowTitle());
    QCOMPARE(driver.unexpected.at(0).text, QStringLiteral("left open by its answer"));
}

QTEST_MAIN(ModalDriverTest)
#include "tst_modal_driver.moc"
