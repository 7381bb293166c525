// SPDX-License-Identifier: GPL-3.0-or-later
// The import and export actions with their file dialogs and messages, on real widgets.

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QtTest>

#include "bank/test_text.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "exchange/exchange_actions.h"
#include "modal_driver.h"
#include "work_fixture.h"

namespace {

const QString kGiftFile = QStringLiteral(
    "::Q1:: Сколько будет 2 + 2? {=4 ~3 ~5 ~22}\n\n"
    "Пять ответов {=a ~b ~c ~d ~e}\n\n"
    "Земля круглая {TRUE}\n\n"
    "Простые числа? {~%50%2 ~%-100%4 ~%50%3 ~%-100%9}\n");
const QString kImportedText = QStringLiteral(
    "Сколько будет 2 + 2?\n4\n3\n5\n22\n1\nn\n"
    "Земля круглая\nВерно\nНеверно\n---\n---\n1\nn\n"
    "Простые числа?\n2\n4\n3\n9\n13\nn");
const QString kOldText = QStringLiteral("Старый\n1\n2\n3\n4\n2\nn");

// The QFile destructor closes the file on return, so the bytes are written out before the code
// under test opens the same path. WriteOnly also truncates whatever was there.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file. The callers
// compare with non-empty contents, so a missing file fails their check.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ExchangeActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importFillsOrAsksAboutTheField_data();
    void importFillsOrAsksAboutTheField();
    void importOfNothingUsableLeavesTheField();
    void importDialogFilterDecidesTheFormat_data();
    void importDialogFilterDecidesTheFormat();
    void exportWritesTheActiveTest();
    void exportAsksBeforeReplacingAFile();
    void exportRefusedWritesNothing();
    void exportDialogFilterDecidesFormatAndSuffix_data();
    void exportDialogFilterDecidesFormatAndSuffix();
    void exportWithoutBankEndsWithTheRunTimeError();
    void exportNeverReplacesTheWorkingFolderFiles_data();
    void exportNeverReplacesTheWorkingFolderFiles();
};

// An empty button means that no append-or-replace question may come up. No answer is queued for it
// then, so asking anyway would upset the driver's script.
void ExchangeActionsTest::importFillsOrAsksAboutTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");  // the answer to the append-or-replace question
    QTest::addColumn<QString>("after");

    QTest::addRow("empty field: replaced without asking")
        << QString() << QString() << kImportedText;
    QTest::addRow("blank lines count as empty")
        << QStringLiteral("\n  \n") << QString() << kImportedText;
    // The two newlines that end the field are dropped and a single one joins the texts, so the
    // imported block starts on the line right after the old picture line.
    QTest::addRow("append after the text, its blank end left out")
        << kOldText + QStringLiteral("\n\n") << QStringLiteral("Добавить в конец")
        << kOldText + u'\n' + kImportedText;
    QTest::addRow("replace") << kOldText << QStringLiteral("Заменить") << kImportedText;
    QTest::addRow("cancel") << kOldText << QStringLiteral("Отмена") << kOldText;
}

void ExchangeActionsTest::importFillsOrAsksAboutTheField() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, after);
    TempWork work;
    const QString path = work.file(QStringLiteral("moodle.txt"));
    writeFile(path, kGiftFile.toUtf8());
    QPlainTextEdit testText;
    testText.setPlainText(field);

    ModalDriver driver;
    if (!button.isEmpty()) {
        driver.thenButton(button);
    }
    const bool cancelled = button == QStringLiteral("Отмена");
    if (!cancelled) {
        driver.thenAccept();  // the list of refused questions
    }
    exchange_actions::importFileInto(path, &testText);

    QCOMPARE(testText.toPlainText(), after);
    QCOMPARE(driver.unexpected.size(), 0);
    QCOMPARE(driver.pending(), std::size_t{0});
    if (!cancelled) {
        const QString list = driver.seen.last().text;
        QVERIFY2(list.contains(QStringLiteral("Импортировано вопросов: 3 из 4.")),
                 qPrintable(list));
        QVERIFY(list.contains(QStringLiteral("вопрос 2 — ответов 5, а можно не больше 4.")));
        // The import is one edit: undo gives the field back as it was.
        testText.undo();
        QCOMPARE(testText.toPlainText(), field);
    }
}

void ExchangeActionsTest::importOfNothingUsableLeavesTheField() {
    TempWork work;
    const QString path = work.file(QStringLiteral("test.gift"));
    writeFile(path,
              QByteArray::fromStdString(cp1251::encode(QStringLiteral("Пять {=a ~b ~c ~d ~e}\n"))));
    QPlainTextEdit testText;
    testText.setPlainText(kOldText);

    ModalDriver driver;
    driver.thenAccept();
    exchange_actions::importFileInto(path, &testText);

    QCOMPARE(testText.toPlainText(), kOldText);
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.seen.first().text.contains(QStringLiteral("вопрос 1 — ответов 5")));
    QCOMPARE(driver.unexpected.size(), 0);
}

// The file is called moodle.txt in all rows, so its suffix does not give GIFT away; the outcome
// depends on the chosen filter and, for the filter that takes either format, on the contents.
void ExchangeActionsTest::importDialogFilterDecidesTheFormat_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("after");

    QTest::addRow("either format: found by the contents")
        << exchange_actions::kEitherFilter << kImportedText;
    QTest::addRow("GIFT chosen") << exchange_actions::kGiftFilter << kImportedText;
    // Read as Aiken, the GIFT file is one question without an ANSWER line.
    QTest::addRow("Aiken chosen") << exchange_actions::kAikenFilter << QString();
}

void ExchangeActionsTest::importDialogFilterDecidesTheFormat() {
    QFETCH(QString, filter);
    QFETCH(QString, after);
    TempWork work;
    const QString path = work.file(QStringLiteral("moodle.txt"));
    writeFile(path, kGiftFile.toUtf8());
    QWidget parent;
    // Declared after its parent, the field is destroyed first and leaves the parent's child list,
    // so the parent does not try to delete an object on the stack.
    QPlainTextEdit testText(&parent);

    ModalDriver driver;
    driver.then(chooseFile(path, filter)).thenAccept();  // then the list of refused questions
    exchange_actions::importTestInto(&parent, &testText);

    QCOMPARE(testText.toPlainText(), after);
    QCOMPARE(driver.unexpected.size(), 0);
    QCOMPARE(driver.pending(), std::size_t{0});
    if (after.isEmpty()) {
        QVERIFY(driver.seen.last().text.contains(QStringLiteral("нет строки ANSWER")));
    }
}

void ExchangeActionsTest::exportWritesTheActiveTest() {
    TempWork work;
    work.writeQuestions(
        {sampleQuestion(1, 2), sampleQuestion(2, 24, "brusok.bmp"), sampleQuestion(3, 1)});
    const QString path = work.file(QStringLiteral("out.gift"));

    ModalDriver driver;
    driver.thenAccept();
    exchange_actions::exportActiveTestTo(work.folder, path, ExchangeFormat::Gift);

    QCOMPARE(driver.seen.size(), 1);
    const QString message = driver.seen.first().text;
    QVERIFY(message.contains(QDir::toNativeSeparators(path)));
    QVERIFY(message.contains(QStringLiteral("Вопросов: 3.")));
    QVERIFY(message.contains(QStringLiteral("вопросы 2 останутся без рисунка")));
    // The file, read back, is the test as correcting it shows it, the picture left behind.
    QStringList lines = test_text::load(work.folder);
    lines[13] = QStringLiteral("n");
    QCOMPARE(
        test_exchange::importText(QString::fromUtf8(readFile(path)), ExchangeFormat::Gift).lines,
        lines);
}

void ExchangeActionsTest::exportAsksBeforeReplacingAFile() {
    TempWork work;
    work.writeQuestions({sampleQuestion(1, 2), sampleQuestion(2, 3)});
    const QString path = work.file(QStringLiteral("out.txt"));
    writeFile(path, "old");

    {
        // The inner scope ends this driver before the second one is made, so the two scripts do
        // not overlap. Answering No must leave the old bytes as they were and bring up no further
        // message.
        ModalDriver keep;
        keep.thenNo();
        exchange_actions::exportActiveTestTo(work.folder, path, ExchangeFormat::Aiken);
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(keep.seen.size(), 1);
        QVERIFY(keep.seen.first().text.contains(QStringLiteral("уже есть. Заменить его?")));
        QCOMPARE(keep.unexpected.size(), 0);
    }

    ModalDriver replace;
    replace.thenButton(QStringLiteral("Да")).thenAccept();
    exchange_actions::exportActiveTestTo(work.folder, path, ExchangeFormat::Aiken);
    QVERIFY(readFile(path).startsWith("Question 1\nA. A1\nB. B1\n"));
    QCOMPARE(replace.pending(), std::size_t{0});
    QCOMPARE(replace.unexpected.size(), 0);
}

// Code 134 names three right answers, while an Aiken ANSWER line takes one letter. Questions 1 and
// 3 could be written, but one refusal stops the whole export, and the file is not even created.
void ExchangeActionsTest::exportRefusedWritesNothing() {
    TempWork work;
    work.writeQuestions({sampleQuestion(1, 2), sampleQuestion(2, 134), sampleQuestion(3, 3)});
    const QString path = work.file(QStringLiteral("out.txt"));

    ModalDriver driver;
    driver.thenAccept();
    exchange_actions::exportActiveTestTo(work.folder, path, ExchangeFormat::Aiken);

    QVERIFY(!QFile::exists(path));
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.seen.first().text.contains(
        QStringLiteral("вопрос 2 — верных ответов 3, а в Aiken он один")));
    QCOMPARE(driver.unexpected.size(), 0);
}

void ExchangeActionsTest::exportDialogFilterDecidesFormatAndSuffix_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");

    QTest::addRow("Aiken, no suffix typed") << exchange_actions::kAikenFilter << "test"
                                            << "test.txt" << QByteArray("Question 1\nA. ");
    QTest::addRow("GIFT, no suffix typed") << exchange_actions::kGiftFilter << "test"
                                           << "test.gift" << QByteArray("Question 1 {\n");
    QTest::addRow("GIFT as .txt, as Moodle takes it")
        << exchange_actions::kGiftFilter << "moodle.txt"
        << "moodle.txt" << QByteArray("Question 1 {\n");
}

void ExchangeActionsTest::exportDialogFilterDecidesFormatAndSuffix() {
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    TempWork work;
    work.writeQuestions({sampleQuestion(1, 2), sampleQuestion(2, 3)});
    QWidget parent;

    ModalDriver driver;
    QString offered;
    driver.then(chooseFile(work.file(typed), filter, &offered)).thenAccept();
    exchange_actions::exportActiveTest(&parent, work.folder,
                                       cp1251::encode(QStringLiteral("Силы/трение")));

    // The offered name comes from the test's title, with the slash turned into an underscore
    // because it would otherwise separate folders. It ends in .gift in the Aiken row too, since
    // the filter is picked after the dialog has opened.
    QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("Силы_трение.gift"));
    QVERIFY2(readFile(work.file(written)).startsWith(start), qPrintable(written));
    QCOMPARE(driver.unexpected.size(), 0);
    QCOMPARE(driver.pending(), std::size_t{0});
}

// Without danye.dat the error must reach the caller as an exception and not as a message, so the
// driver has no answers queued. The target file must not be left behind either.
void ExchangeActionsTest::exportWithoutBankEndsWithTheRunTimeError() {
    TempWork work;
    QFile::remove(work.file(QStringLiteral("danye.dat")));
    ModalDriver driver;
    QVERIFY_THROWS_EXCEPTION(
        RunTimeError, exchange_actions::exportActiveTestTo(
                          work.folder, work.file(QStringLiteral("x.gift")), ExchangeFormat::Gift));
    QVERIFY(!QFile::exists(work.file(QStringLiteral("x.gift"))));
    QCOMPARE(driver.unexpected.size(), 0);
}

void ExchangeActionsTest::exportNeverReplacesTheWorkingFolderFiles_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("own");
    QTest::addRow("the journal") << "ocenka2.dat"
                                 << "ocenka2.dat";
    QTest::addRow("the bank in another case") << "DANYE.DAT"
                                              << "DANYE.DAT";
    QTest::addRow("the lock") << ".zachet.lock"
                              << ".zachet.lock";
}

// The file chosen in the dialog is refused, before the question whether to replace it, with a
// message that names it; the file keeps its bytes.
void ExchangeActionsTest::exportNeverReplacesTheWorkingFolderFiles() {
    QFETCH(QString, chosen);
    QFETCH(QString, own);
    TempWork work;
    work.writeQuestions({sampleQuestion(1, 2), sampleQuestion(2, 3)});
    writeFile(work.file(QStringLiteral("ocenka2.dat")), QByteArray(2 * 70, 'j'));
    const QByteArray before = readFile(work.file(chosen));
    QWidget parent;
    ModalDriver driver;
    driver.then(chooseFile(work.file(chosen), exchange_actions::kGiftFilter));
    QString message;
    try {
        exchange_actions::exportActiveTest(&parent, work.folder, "test");
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(own), qPrintable(message));
    QCOMPARE(readFile(work.file(chosen)), before);
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.unexpected.size(), 0);
}

// QTEST_MAIN sets up the application object that real widgets and dialogs need. The moc output is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(ExchangeActionsTest)
#include "tst_exchange_actions.moc"
