// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text editor on the offscreen platform: the file it writes, its dialogs, formatting,
// printing to a PDF file and opening the document in the word processor.

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QtTest>

#include "app/program_state.h"
#include "core/cp1251.h"
#include "fakes.h"
#include "modal_driver.h"
#include "paper/document_files.h"
#include "paper/editor_window.h"
#include "system/module_loader.h"
#include "widget_lookup.h"
#include "widgets/up_down.h"
#include "work_fixture.h"

namespace {

// Drives the editor window as a user would: each test makes a fresh Editor in a temporary folder,
// queues the answers to coming dialogs on a ModalDriver, clicks a button or triggers an action,
// and compares the dialogs seen, the document and the files on disk. The answers must be queued
// before the click, since a dialog blocks until it is answered. The driver's list of seen dialogs
// keeps growing within a test, so later counts include earlier dialogs. state.editorFileName links
// opening, saving and the word processor button; tests that set it directly get no file dialog.
const QString kSaveNotice = QStringLiteral(
    "После сохранения текста и выхода из редактора\n\rдля корректной работы программы\n\r"
    "перезапустите ее.");
// Not simply the save notice with a line added: there is also a space after the full stop. The
// line breaks are \n followed by \r in both, and the tests compare the texts exactly.
const QString kExitNotice = QStringLiteral(
    "После сохранения текста и выхода из редактора\n\rдля корректной работы программы\n\r"
    "перезапустите ее. \n\rЕсли не сохраняли текст то перезапускать программу не нужно");

// The editor's widgets and menu items the tests use, found by their object names.
struct EditorWidgets {
    const EditorWindow& form;
    QTextEdit* documentText = widgetPointer<QTextEdit>(form, "documentText");
    QToolButton* openButton = widgetPointer<QToolButton>(form, "openButton");
    QToolButton* saveButton = widgetPointer<QToolButton>(form, "saveButton");
    QToolButton* printButton = widgetPointer<QToolButton>(form, "printButton");
    QToolButton* boldButton = widgetPointer<QToolButton>(form, "boldButton");
    QToolButton* italicButton = widgetPointer<QToolButton>(form, "italicButton");
    QToolButton* underlineButton = widgetPointer<QToolButton>(form, "underlineButton");
    QToolButton* alignCentreButton = widgetPointer<QToolButton>(form, "alignCentreButton");
    QToolButton* alignRightButton = widgetPointer<QToolButton>(form, "alignRightButton");
    QToolButton* bulletsButton = widgetPointer<QToolButton>(form, "bulletsButton");
    QLineEdit* fontSizeField = widgetPointer<QLineEdit>(form, "fontSizeField");
    UpDown* fontSizeCounter = widgetPointer<UpDown>(form, "fontSizeCounter");
    QPushButton* openInWordButton = widgetPointer<QPushButton>(form, "openInWordButton");
    QPushButton* exitButton = widgetPointer<QPushButton>(form, "exitButton");
    QAction* openAction = widgetPointer<QAction>(form, "openAction");
    QAction* saveAction = widgetPointer<QAction>(form, "saveAction");
    QAction* saveAsAction = widgetPointer<QAction>(form, "saveAsAction");
    QAction* printAction = widgetPointer<QAction>(form, "printAction");
    QAction* clearAllAction = widgetPointer<QAction>(form, "clearAllAction");
    QAction* findAction = widgetPointer<QAction>(form, "findAction");
    QAction* replaceAction = widgetPointer<QAction>(form, "replaceAction");
    QAction* fontAction = widgetPointer<QAction>(form, "fontAction");
    QAction* colourAction = widgetPointer<QAction>(form, "colourAction");
};

struct Editor {
    Editor() : state(work.folder), form(state, fakes.wordLauncher, work.folder) {
        form.appendLine(QStringLiteral("Вариант  1"));
        form.appendLine(QStringLiteral("Задача 1  Сколько будет 2 + 2?"));
    }
    QString path(const QString& name) const { return work.file(name); }
    QString text() const { return ui.documentText->toPlainText(); }

    TempWork work;
    ProgramState state;
    FakeServices fakes;
    EditorWindow form;
    const EditorWidgets ui{form};
};

// A font family the font dialog can show on this machine, whichever fonts it has: one with a
// bold italic style where there is one.
QString installedFamily() {
    // The search order is fixed, so calls from the data function and from the test itself name the
    // same family.
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        for (const QString& style : QFontDatabase::styles(family)) {
            if (QFontDatabase::bold(family, style) && QFontDatabase::italic(family, style)) {
                return family;
            }
        }
    }
    // No family has a bold italic style: take the last one, or an empty name if there are no fonts
    // at all.
    return families.isEmpty() ? QString() : families.last();
}

// Reads a file back through the program's own loader and drops the formatting, so it can be
// compared with the editor's plain text.
QString fileText(const QString& fileName) {
    QTextDocument document;
    document_files::loadDocument(fileName, document);
    return document.toPlainText();
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveWritesTheChosenName_data();
    void saveWritesTheChosenName();
    void openedTextFileIsSavedBesideIt();
    void openedRtfFileIsSavedInPlace();
    void cancelledDialogsDisableWordButton();
    void failedOpenKeepsTheChosenName();
    void replacingAnUnrelatedFileIsAsked();
    void failedWriteShowsTheReason();
    void saveAsNeverReachesTheWorkingFolderFiles();
    void wordButtonWritesAndOpensTheFile();
    void wordButtonWithoutWordProcessorNamesTheWrittenFile();
    void printsToPdfFile();
    void printingIntoAWorkingFolderFileIsRefused();
    void printingWithoutItsModuleSaysSo();
    void fontSizeField();
    void styleAlignmentAndBulletButtons();
    void unformattedTextIsTahomaTenPoints();
    void fontDialogOpensOnTheCurrentFont_data();
    void fontDialogOpensOnTheCurrentFont();
    void fontAndColourDialogs();
    void formattingSurvivesSaveAndOpen();
    void menusAndShortcuts();
    void textFillsTheWindow();
    void exitShowsNoticeCloseBoxDoesNot();
};

void EditorTest::saveWritesTheChosenName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addRow("no extension") << "variants"
                                  << "variants.rtf";
    QTest::addRow("with .rtf") << "variants.rtf"
                               << "variants.rtf";
    QTest::addRow("with .RTF") << "variants.RTF"
                               << "variants.RTF";
    // Only an rtf ending, in small or capital letters, counts as present. Any other is kept as
    // part of the name, so variants.doc becomes variants.doc.rtf.
    QTest::addRow("another extension") << "variants.doc"
                                       << "variants.doc.rtf";
}

void EditorTest::saveWritesTheChosenName() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Editor editor;
    QStringList filters;
    ModalDriver driver;
    driver.then(chooseFile(editor.path(typed), &filters)).thenAccept();
    editor.ui.saveButton->click();
    QCOMPARE(driver.seen.size(), 2);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(filters, QStringList{QStringLiteral("Файлы формата (*.rtf *.RTF)")});
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Информация"));
    QCOMPARE(driver.seen.at(1).text, kSaveNotice);
    QCOMPARE(editor.state.editorFileName, editor.path(typed));
    QVERIFY(editor.ui.openInWordButton->isEnabled());
    QCOMPARE(fileText(editor.path(written)), editor.text());
    QVERIFY(editor.work.bytes(written).startsWith("{\\rtf1"));
    QCOMPARE(QDir(editor.work.dir.path()).entryList({QStringLiteral("variants*")}),
             QStringList{written});

    // The next Сохранить writes the same file again, without a dialog or a question.
    editor.form.appendLine(QStringLiteral("ещё строка"));
    driver.thenAccept();
    editor.ui.saveButton->click();
    QCOMPARE(driver.seen.size(), 3);
    QCOMPARE(driver.seen.at(2).text, kSaveNotice);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(fileText(editor.path(written)).endsWith(QStringLiteral("ещё строка")));
}

void EditorTest::openedTextFileIsSavedBesideIt() {
    Editor editor;
    const QByteArray original =
        cp1251::encode(QStringLiteral("Контрольная работа\nВариант 2")).c_str();
    editor.work.writeBytes(QStringLiteral("plan.txt"), original);
    QStringList filters;
    ModalDriver driver;
    driver.then(chooseFile(editor.path(QStringLiteral("plan.txt")), &filters));
    editor.ui.openButton->click();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(filters, (QStringList{QStringLiteral("Файлы формата (*.rtf *.RTF)"),
                                   QStringLiteral("Текстовые файлы (*.txt *.TXT)")}));
    QCOMPARE(editor.text(), QStringLiteral("Контрольная работа\nВариант 2"));
    QCOMPARE(editor.state.editorFileName, editor.path(QStringLiteral("plan.txt")));
    QVERIFY(editor.ui.openInWordButton->isEnabled());

    editor.ui.documentText->selectAll();
    editor.ui.boldButton->click();  // bold
    driver.thenAccept();
    editor.ui.saveButton->click();
    QCOMPARE(driver.seen.size(), 2);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(editor.work.bytes(QStringLiteral("plan.txt")), original);
    QTextDocument written;
    document_files::loadDocument(editor.path(QStringLiteral("plan.txt.rtf")), written);
    QCOMPARE(written.toPlainText(), editor.text());
    QCOMPARE(QTextCursor(written.firstBlock()).charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(editor.work.bytes(QStringLiteral("plan.txt.rtf")).contains("\\ansicpg1251"));
}

void EditorTest::openedRtfFileIsSavedInPlace() {
    Editor editor;
    QTextDocument earlier;
    earlier.setPlainText(QStringLiteral("Старый текст"));
    document_files::saveDocument(earlier, editor.path(QStringLiteral("test.rtf")));
    ModalDriver driver;
    driver.then(chooseFile(editor.path(QStringLiteral("test.rtf"))));
    editor.ui.openAction->trigger();
    QCOMPARE(editor.text(), QStringLiteral("Старый текст"));

    editor.form.appendLine(QStringLiteral("Новый текст"));
    driver.thenAccept();
    editor.ui.saveAction->trigger();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(fileText(editor.path(QStringLiteral("test.rtf"))),
             QStringLiteral("Старый текст\nНовый текст"));
    QVERIFY(!QFile::exists(editor.path(QStringLiteral("test.rtf.rtf"))));
}

void EditorTest::cancelledDialogsDisableWordButton() {
    Editor editor;
    QTextEdit* text = editor.ui.documentText;
    ModalDriver driver;
    // Сохранить with no name yet, cancelled: the notice all the same, nothing written.
    driver.thenEscape().thenAccept();
    editor.ui.saveButton->click();
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).text, kSaveNotice);
    QVERIFY(editor.state.editorFileName.isEmpty());
    QVERIFY(!editor.ui.openInWordButton->isEnabled());
    QCOMPARE(QDir(editor.work.dir.path()).entryList({QStringLiteral("*.rtf")}), QStringList());

    // A confirmed save enables the button; a cancelled Сохранить как disables it again.
    driver.then(chooseFile(editor.path(QStringLiteral("a")))).thenAccept();
    editor.ui.saveAsAction->trigger();
    QVERIFY(editor.ui.openInWordButton->isEnabled());
    driver.thenEscape().thenAccept();
    editor.ui.saveAsAction->trigger();
    QCOMPARE(driver.seen.size(), 6);
    QCOMPARE(driver.seen.at(5).text, kSaveNotice);
    QVERIFY(!editor.ui.openInWordButton->isEnabled());
    QCOMPARE(editor.state.editorFileName, editor.path(QStringLiteral("a")));

    // A cancelled Открыть keeps the document and disables the button.
    driver.then(chooseFile(editor.path(QStringLiteral("a.rtf"))));
    editor.ui.openButton->click();
    QVERIFY(editor.ui.openInWordButton->isEnabled());
    const QString before = text->toPlainText();
    driver.thenEscape();
    editor.ui.openButton->click();
    QVERIFY(!editor.ui.openInWordButton->isEnabled());
    QCOMPARE(text->toPlainText(), before);
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::failedOpenKeepsTheChosenName() {
    Editor editor;
    const QString gone = editor.path(QStringLiteral("gone.rtf"));
    editor.work.writeBytes(QStringLiteral("gone.rtf"), "{\\rtf1 x}");
    const QString before = editor.text();
    ModalDriver driver;
    driver
        .then([gone](QWidget* widget) {
            chooseFile(gone)(widget);
            QFile::remove(gone);  // vanishes between the dialog and the load
        })
        .thenAccept();
    editor.ui.openButton->click();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.at(1).text, QStringLiteral("File not found: gone.rtf"));
    QCOMPARE(editor.state.editorFileName, gone);
    QCOMPARE(editor.text(), before);
    QVERIFY(!editor.ui.openInWordButton->isEnabled());
}

void EditorTest::replacingAnUnrelatedFileIsAsked() {
    Editor editor;
    editor.work.writeBytes(QStringLiteral("other.rtf"), "keep me");
    ModalDriver driver;
    driver.then(chooseFile(editor.path(QStringLiteral("other.rtf")))).thenNo().thenAccept();
    editor.ui.saveAsAction->trigger();
    QCOMPARE(driver.seen.size(), 3);
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Подтверждение"));
    QVERIFY(driver.seen.at(1).text.contains(editor.path(QStringLiteral("other.rtf"))));
    QCOMPARE(editor.work.bytes(QStringLiteral("other.rtf")), QByteArray("keep me"));
    QVERIFY(!editor.ui.openInWordButton->isEnabled());

    driver.then(chooseFile(editor.path(QStringLiteral("other.rtf"))))
        .then([](QWidget* box) {
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        })
        .thenAccept();
    editor.ui.saveAsAction->trigger();
    QCOMPARE(fileText(editor.path(QStringLiteral("other.rtf"))), editor.text());
    QVERIFY(editor.ui.openInWordButton->isEnabled());
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::failedWriteShowsTheReason() {
    Editor editor;
    editor.state.editorFileName = editor.path(QStringLiteral("missing folder/variants"));
    ModalDriver driver;
    driver.thenAccept();
    editor.ui.saveButton->click();
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().title, QStringLiteral("Ошибка"));
    QVERIFY(driver.seen.first().text.contains(QStringLiteral("variants.rtf")));
    QVERIFY(driver.unexpected.isEmpty());
}

// The editor always writes an .rtf, but a link of that name still leads to the working folder's
// files: the save is refused with the file's name and the link stays as it was.
void EditorTest::saveAsNeverReachesTheWorkingFolderFiles() {
    Editor editor;
    QTemporaryDir elsewhere;
    const QString hardLink = elsewhere.filePath(QStringLiteral("journal.rtf"));
    const QString symbolicLink = elsewhere.filePath(QStringLiteral("bank.rtf"));
    QCOMPARE(::link(QFile::encodeName(editor.path(QStringLiteral("ocenka2.dat"))).constData(),
                    QFile::encodeName(hardLink).constData()),
             0);
    QVERIFY(QFile::link(editor.path(QStringLiteral("danye.dat")), symbolicLink));
    const QByteArray bank = editor.work.bytes(QStringLiteral("danye.dat"));
    for (const auto& [link, own] : {std::pair{hardLink, QStringLiteral("ocenka2.dat")},
                                    std::pair{symbolicLink, QStringLiteral("danye.dat")}}) {
        ModalDriver driver;
        driver.then(chooseFile(link)).thenAccept();
        editor.ui.saveAsAction->trigger();
        QCOMPARE(driver.seen.size(), 2);
        QCOMPARE(driver.seen.at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(driver.seen.at(1).text.contains(own), qPrintable(driver.seen.at(1).text));
        QVERIFY(driver.unexpected.isEmpty());
    }
    QCOMPARE(QFileInfo(hardLink).size(),
             QFileInfo(editor.path(QStringLiteral("ocenka2.dat"))).size());
    struct stat linked {};
    struct stat journal {};
    QCOMPARE(::stat(QFile::encodeName(hardLink).constData(), &linked), 0);
    QCOMPARE(
        ::stat(QFile::encodeName(editor.path(QStringLiteral("ocenka2.dat"))).constData(), &journal),
        0);
    QCOMPARE(linked.st_ino, journal.st_ino);
    QVERIFY(QFileInfo(symbolicLink).isSymLink());
    QCOMPARE(editor.work.bytes(QStringLiteral("danye.dat")), bank);
    QVERIFY(!editor.ui.openInWordButton->isEnabled());
}

void EditorTest::wordButtonWritesAndOpensTheFile() {
    Editor editor;
    ModalDriver driver;
    driver.then(chooseFile(editor.path(QStringLiteral("paper")))).thenAccept();
    editor.ui.saveButton->click();
    editor.form.appendLine(QStringLiteral("добавлено перед Word"));
    editor.ui.openInWordButton->click();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(editor.fakes.wordLauncher.opened,
             std::vector<QString>{editor.path(QStringLiteral("paper.rtf"))});
    QCOMPARE(fileText(editor.path(QStringLiteral("paper.rtf"))), editor.text());
}

void EditorTest::wordButtonWithoutWordProcessorNamesTheWrittenFile() {
    Editor editor;
    editor.fakes.wordLauncher.starts = false;
    ModalDriver driver;
    driver.then(chooseFile(editor.path(QStringLiteral("paper.rtf")))).thenAccept().thenAccept();
    editor.ui.saveButton->click();
    editor.ui.openInWordButton->click();
    QCOMPARE(driver.seen.size(), 3);
    QCOMPARE(driver.seen.at(2).title, QStringLiteral("Ошибка"));
    QVERIFY(driver.seen.at(2).text.contains(QStringLiteral("\"Word.Application\"")));
    QVERIFY(driver.seen.at(2).text.contains(editor.path(QStringLiteral("paper.rtf"))));
    QCOMPARE(fileText(editor.path(QStringLiteral("paper.rtf"))), editor.text());
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::printsToPdfFile() {
    const QString pdftotext = QStringLiteral(ZACHET_PDFTOTEXT);
    Editor editor;
    editor.ui.documentText->selectAll();
    editor.ui.boldButton->click();
    const QString pdf = editor.path(QStringLiteral("printed.pdf"));
    editor.form.printing().printToPdfFile(pdf);
    ModalDriver driver;
    bool printDialog = false;
    driver.then([&printDialog](QWidget* dialog) {
        printDialog = dialog->inherits("QPrintDialog");
        qobject_cast<QDialog*>(dialog)->accept();
    });
    editor.ui.printButton->click();
    QVERIFY(printDialog);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(QFileInfo(pdf).size() > 0);

    QProcess extract;
    extract.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Вариант 1")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Сколько будет 2 + 2?")), qPrintable(text));

    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    driver.thenEscape();
    editor.ui.printAction->trigger();
    QVERIFY(!QFile::exists(pdf));
}

// The print dialog's output file is the printer's, written without a save dialog: a data file
// of the working folder chosen there stays as it was.
void EditorTest::printingIntoAWorkingFolderFileIsRefused() {
    Editor editor;
    const QByteArray journal = editor.work.bytes(QStringLiteral("ocenka2.dat"));
    editor.form.printing().printToPdfFile(editor.path(QStringLiteral("ocenka2.dat")));
    ModalDriver driver;
    driver.then([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); }).thenAccept();
    editor.ui.printButton->click();
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).title, QStringLiteral("Ошибка"));
    QVERIFY2(driver.seen.at(1).text.contains(QStringLiteral("ocenka2.dat")),
             qPrintable(driver.seen.at(1).text));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(editor.work.bytes(QStringLiteral("ocenka2.dat")), journal);
}

void EditorTest::printingWithoutItsModuleSaysSo() {
    Editor editor;
    const QString before = editor.text();
    const QString emptyFolder = editor.path(QStringLiteral("no-modules"));
    QVERIFY(QDir().mkpath(emptyFolder));
    qputenv(module_loader::kFolderVariable, emptyFolder.toLocal8Bit());
    ModalDriver driver;
    driver.thenAccept();
    editor.ui.printButton->click();
    qunsetenv(module_loader::kFolderVariable);
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY2(driver.seen.at(0).text.contains(QStringLiteral("модуль печати")),
             qPrintable(driver.seen.at(0).text));
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(editor.text(), before);

    // Once the module is found again, the same window prints.
    const QString pdf = editor.path(QStringLiteral("printed.pdf"));
    editor.form.printing().printToPdfFile(pdf);
    driver.then([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
    editor.ui.printButton->click();
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void EditorTest::fontSizeField() {
    Editor editor;
    QTextEdit* text = editor.ui.documentText;
    auto sizeAt = [text](int position) {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        return cursor.charFormat().fontPointSize();
    };
    text->selectAll();
    ModalDriver driver;
    editor.ui.fontSizeField->setText(QStringLiteral("14"));
    QCOMPARE(sizeAt(3), 14.0);
    widget<QToolButton>(*editor.ui.fontSizeCounter, "upButton").click();
    QCOMPARE(editor.ui.fontSizeField->text(), QStringLiteral("15"));
    QCOMPARE(sizeAt(3), 15.0);

    editor.ui.fontSizeField->clear();  // no size, no message
    QCOMPARE(sizeAt(3), 15.0);
    QVERIFY(driver.seen.isEmpty() && driver.unexpected.isEmpty());

    driver.thenAccept();
    editor.ui.fontSizeField->setText(QStringLiteral("1x"));
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, QStringLiteral("'1x' is not a valid integer value"));
    QCOMPARE(sizeAt(3), 15.0);
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::styleAlignmentAndBulletButtons() {
    Editor editor;
    const EditorWidgets& ui = editor.ui;
    QTextEdit* text = ui.documentText;
    text->selectAll();
    auto format = [text] { return QTextCursor(text->document()->lastBlock()).charFormat(); };

    ui.boldButton->click();
    ui.italicButton->click();
    ui.underlineButton->click();
    QCOMPARE(format().fontWeight(), int(QFont::Bold));
    QVERIFY(format().fontItalic());
    QVERIFY(format().fontUnderline());
    ui.boldButton->click();
    QCOMPARE(format().fontWeight(), int(QFont::Normal));
    QVERIFY(format().fontItalic());

    ui.alignCentreButton->click();
    QCOMPARE(text->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    ui.alignRightButton->click();
    QVERIFY(text->document()->lastBlock().blockFormat().alignment() & Qt::AlignRight);
    QVERIFY(ui.alignRightButton->isChecked() && !ui.alignCentreButton->isChecked());

    ui.bulletsButton->click();
    QVERIFY(text->document()->firstBlock().textList());
    QVERIFY(text->document()->lastBlock().textList());
    ui.bulletsButton->click();
    QVERIFY(!text->document()->firstBlock().textList());
    QVERIFY(!text->document()->lastBlock().textList());
    QCOMPARE(text->document()->firstBlock().blockFormat().indent(), 0);
}

void EditorTest::unformattedTextIsTahomaTenPoints() {
    Editor editor;
    EditorWindow& form = editor.form;
    const EditorWidgets& ui = editor.ui;
    form.showEditor();
    QVERIFY(QTest::qWaitForWindowActive(&form, 30000));
    const QFont documentFont = ui.documentText->document()->defaultFont();
    QCOMPARE(documentFont.family(), QStringLiteral("Tahoma"));
    QCOMPARE(documentFont.pointSizeF(), 10.0);

    QTextCursor end(ui.documentText->document());
    end.movePosition(QTextCursor::End);
    ui.documentText->setTextCursor(end);
    ui.documentText->setFocus();
    QTest::keyClick(ui.documentText, Qt::Key_Return);
    QTest::keyClicks(ui.documentText, QStringLiteral("typed 4"));
    const QTextBlock typed = ui.documentText->document()->lastBlock();
    QCOMPARE(typed.text(), QStringLiteral("typed 4"));
    const QFont typedFont =
        QTextCursor(typed).charFormat().font().resolve(ui.documentText->document()->defaultFont());
    QCOMPARE(typedFont.family(), QStringLiteral("Tahoma"));
    QCOMPARE(typedFont.pointSizeF(), 10.0);

    // The written file gives the appended and the typed text the same font.
    editor.state.editorFileName = editor.path(QStringLiteral("plain"));
    ModalDriver driver;
    driver.thenAccept();
    ui.saveButton->click();
    QVERIFY(driver.unexpected.isEmpty());
    QTextDocument written;
    document_files::loadDocument(editor.path(QStringLiteral("plain.rtf")), written);
    QCOMPARE(written.blockCount(), 3);
    for (QTextBlock block = written.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = QTextCursor(block).charFormat();
        QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Tahoma"));
        QCOMPARE(format.fontPointSize(), 10.0);
    }
}

void EditorTest::fontDialogOpensOnTheCurrentFont_data() {
    // The text is "Вариант  1" (positions 0..9) and "Задача 1  Сколько будет 2 + 2?" (from 11).
    QTest::addColumn<int>("formattedFrom");  // -1: nothing formatted
    // The range is half open: from 2 to 14 covers characters 2 to 13, which runs across the
    // paragraph break at position 10.
    QTest::addColumn<int>("formattedTo");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("chooseAtCursor");  // Полужирный and size 14 with no selection
    QTest::addColumn<QFont>("expected");
    QFont formatted(installedFamily(), 20);
    formatted.setItalic(true);
    const QFont unformatted(QStringLiteral("Tahoma"), 10);
    // The anchor equals the position, so nothing is selected and the font at the cursor counts.
    QTest::addRow("unformatted, at the cursor") << -1 << -1 << 14 << 14 << false << unformatted;
    QTest::addRow("formatted, selected forwards") << 2 << 14 << 2 << 14 << false << formatted;
    // With the cursor at 2, the character before it is number 1, outside the formatted range. The
    // expected result is reached only if the start of the selection is looked at, not the cursor.
    QTest::addRow("formatted, selected backwards") << 2 << 14 << 14 << 2 << false << formatted;
    // The selection starts at 3 and the formatting at 5, so the first selected character is
    // unformatted and decides.
    QTest::addRow("selection from unformatted into formatted")
        << 5 << 14 << 3 << 14 << false << unformatted;
    QFont chosen = formatted;
    chosen.setPointSize(14);
    chosen.setBold(true);
    // Without a selection, bold and size 14 change no text, only the format for what is typed
    // next. The dialog must show these choices together with the family and italics found at the
    // cursor.
    QTest::addRow("chosen at the cursor") << 2 << 14 << 14 << 14 << true << chosen;
}

void EditorTest::fontDialogOpensOnTheCurrentFont() {
    QFETCH(int, formattedFrom);
    QFETCH(int, formattedTo);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, chooseAtCursor);
    QFETCH(QFont, expected);
    Editor editor;
    const EditorWidgets& ui = editor.ui;
    QTextCursor cursor(ui.documentText->document());
    if (formattedFrom >= 0) {
        QFont formatted(installedFamily(), 20);
        formatted.setItalic(true);
        QTextCharFormat format;
        format.setFont(formatted);
        cursor.setPosition(formattedFrom);
        cursor.setPosition(formattedTo, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    ui.documentText->setTextCursor(cursor);
    if (chooseAtCursor) {
        ui.boldButton->click();
        ui.fontSizeField->setText(QStringLiteral("14"));
    }

    QFont seen;
    QFont reference;
    ModalDriver driver;
    driver.then([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFontDialog*>(widget);
        seen = dialog->currentFont();
        // The dialog shows only installed families and their styles: compare with what it
        // makes of expected.
        dialog->setCurrentFont(expected);
        reference = dialog->currentFont();
        dialog->reject();
    });
    ui.fontAction->trigger();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(seen.family(), reference.family());
    QCOMPARE(seen.styleName(), reference.styleName());
    QCOMPARE(seen.bold(), reference.bold());
    QCOMPARE(seen.italic(), reference.italic());
    QCOMPARE(seen.pointSize(), expected.pointSize());
}

void EditorTest::fontAndColourDialogs() {
    Editor editor;
    editor.ui.documentText->selectAll();
    QString chosenFamily;
    ModalDriver driver;
    driver
        .then([&chosenFamily](QWidget* dialog) {
            auto* fonts = qobject_cast<QFontDialog*>(dialog);
            QFont chosen(installedFamily(), 20);
            chosen.setItalic(true);
            fonts->setCurrentFont(chosen);
            chosenFamily = fonts->currentFont().family();
            fonts->accept();
        })
        .then([](QWidget* dialog) {
            qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::red);
            qobject_cast<QColorDialog*>(dialog)->accept();
        });
    editor.ui.fontAction->trigger();
    const QTextCharFormat format =
        QTextCursor(editor.ui.documentText->document()->lastBlock()).charFormat();
    QCOMPARE(format.fontFamilies().toStringList().value(0), chosenFamily);
    QCOMPARE(format.fontPointSize(), 20.0);
    QVERIFY(format.fontItalic());
    editor.ui.colourAction->trigger();
    QCOMPARE(QTextCursor(editor.ui.documentText->document()->lastBlock())
                 .charFormat()
                 .foreground()
                 .color(),
             QColor(Qt::red));
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::formattingSurvivesSaveAndOpen() {
    Editor editor;
    const EditorWidgets& ui = editor.ui;
    ui.documentText->selectAll();
    ui.boldButton->click();
    ui.alignCentreButton->click();
    ui.bulletsButton->click();
    ui.fontSizeField->setText(QStringLiteral("16"));
    editor.state.editorFileName = editor.path(QStringLiteral("formatted"));
    ModalDriver driver;
    driver.thenAccept().then(chooseFile(editor.path(QStringLiteral("formatted.rtf"))));
    ui.saveButton->click();
    ui.clearAllAction->trigger();
    ui.openButton->click();
    QVERIFY(driver.unexpected.isEmpty());

    const QTextBlock last = ui.documentText->document()->lastBlock();
    QCOMPARE(last.text(), QStringLiteral("Задача 1  Сколько будет 2 + 2?"));
    const QTextCharFormat format = QTextCursor(last).charFormat();
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(format.fontPointSize(), 16.0);
    QCOMPARE(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(last.textList());
}

void EditorTest::menusAndShortcuts() {
    Editor editor;
    EditorWindow& form = editor.form;
    const EditorWidgets& ui = editor.ui;
    QStringList menus;
    for (QAction* menu : form.menuBar()->actions()) {
        menus << menu->text().remove(QLatin1Char('&'));
    }
    QCOMPARE(menus, (QStringList{QStringLiteral("Файл"), QStringLiteral("Правка"),
                                 QStringLiteral("Формат")}));
    QVERIFY(!ui.findAction->isEnabled());
    QVERIFY(!ui.replaceAction->isEnabled());
    QVERIFY(form.menuBar()->actions().at(1)->menu()->actions().contains(ui.findAction));
    QCOMPARE(ui.printButton->accessibleName(), QStringLiteral("Печать"));
    QCOMPARE(ui.saveButton->toolTip(), QStringLiteral("Сохранить"));

    // Ctrl+S saves from the text field; Очистить все empties the document without asking.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, 30000));
    ui.documentText->setFocus();
    editor.state.editorFileName = editor.path(QStringLiteral("keys"));
    ModalDriver driver;
    driver.thenAccept();
    QTest::keyClick(ui.documentText, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(QFile::exists(editor.path(QStringLiteral("keys.rtf"))));
    ui.clearAllAction->trigger();
    QVERIFY(ui.documentText->document()->isEmpty());
    QVERIFY(driver.unexpected.isEmpty());
}

void EditorTest::textFillsTheWindow() {
    Editor editor;
    EditorWindow& form = editor.form;
    const EditorWidgets& ui = editor.ui;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, 30000));
    // However wide the window, the text reaches both its sides.
    for (const int width : {form.minimumSizeHint().width(), 1500, 2400}) {
        form.resize(width, 700);
        QTRY_COMPARE_WITH_TIMEOUT(form.width(), std::max(width, form.minimumSizeHint().width()),
                                  30000);
        QCOMPARE(ui.documentText->geometry().left(), 0);
        QCOMPARE(ui.documentText->geometry().right(), form.rect().right());
    }
}

void EditorTest::exitShowsNoticeCloseBoxDoesNot() {
    Editor editor;
    editor.form.showEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.form, 30000));
    ModalDriver driver;
    driver.thenAccept();
    editor.ui.exitButton->click();
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, kExitNotice);
    QVERIFY(!editor.form.isVisible());

    editor.form.showEditor();
    editor.form.close();
    QVERIFY(!editor.form.isVisible());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(editor.text(), QStringLiteral("Вариант  1\nЗадача 1  Сколько будет 2 + 2?"));
}

// Provides the main function with the QApplication that windows, fonts and dialogs need.
QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
