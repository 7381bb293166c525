// SPDX-License-Identifier: GPL-3.0-or-later
// The help window with its guide, and the About window with and without its picture.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "help/about_window.h"
#include "help/help_guide.h"
#include "help/help_window.h"
#include "modal_driver.h"
#include "running_program.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

const QStringList kContents = {
    QStringLiteral("Создание (изменение) пароля."),
    QStringLiteral("Пишем текст теста."),
    QStringLiteral("Формат написания текста."),
    QStringLiteral("Примерный вид  текста."),
    QStringLiteral("Корректировка текста."),
    QStringLiteral("Настройка."),
    QStringLiteral("Настройка времени отводимое на тестирование."),
    QStringLiteral("Темы (выбор, объединение, удаление тестов)."),
    QStringLiteral("Тестирование."),
    QStringLiteral("Статистика."),
    QStringLiteral("Создание \"бумажного\" теста."),
    QStringLiteral("Просмотр оценок (Журнал)."),
    QStringLiteral("Работа программы в операционной системе Linux.."),
};

const QStringList kHeadings = {
    QStringLiteral("   Создание (изменение) пароля"),
    QStringLiteral("   Пишем текст теста"),
    QStringLiteral("   Формат написания текста"),
    QStringLiteral("   Примерный вид текста"),
    QStringLiteral("   Корректировка текста теста"),
    QStringLiteral("   Настройка"),
    QStringLiteral("   Настройка времени отводимое на тестирование"),
    QStringLiteral("   Темы"),
    QStringLiteral("Тестирование"),
    QStringLiteral("   Статистика"),
    QStringLiteral("   Создание \"бумажного\" теста"),
    QStringLiteral("   Работа программы в операционной системе Linux."),
    QStringLiteral("    Просмотр оценок (Журнал)"),
};

// The body of one section, by its place in kHeadings.
const std::vector<help_guide::Block>& section(int headingIndex) {
    // at() throws for an index outside the guide, so a missing section fails the test instead of
    // reading past the end.
    return help_guide::guide().sections.at(std::size_t(headingIndex)).body;
}

// Joins the paragraphs so that a test can look for a word anywhere in a section without knowing
// which paragraph holds it.
QString sectionText(int headingIndex) {
    QStringList texts;
    for (const help_guide::Block& block : section(headingIndex)) {
        texts << block.text;
    }
    return texts.join(QLatin1Char('\n'));
}

// The blocks of the shown page, as they are laid out.
QStringList pageBlocks(const QTextDocument& page, int headingLevel = -1) {
    // A heading level of -1 takes all blocks; plain paragraphs have level 0, so they are left out
    // when level 2 is asked for.
    QStringList blocks;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        if (headingLevel < 0 || block.blockFormat().headingLevel() == headingLevel) {
            // Qt stores a line break inside a block as the Unicode line separator. Turning it into
            // a newline makes the sample test comparable with the text of its guide block.
            blocks << block.text().replace(QChar::LineSeparator, QLatin1Char('\n'));
        }
    }
    return blocks;
}

// Where the link to an anchor starts in the page; -1 when there is none.
int linkPosition(const QTextDocument& page, const QString& anchor) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of text in one format, so a link shows up as a fragment with its
            // own address. The address in the page is the anchor with a # in front.
            if (it.fragment().charFormat().anchorHref() == QLatin1Char('#') + anchor) {
                return it.fragment().position();
            }
        }
    }
    return -1;
}

// Whether the heading of a section lies in the visible part of the guide.
bool headingShown(const HelpWindow& help, int headingIndex) {
    const QTextDocument& page = *widget<QTextBrowser>(help, "guideText").document();
    const QString heading = kHeadings[headingIndex].trimmed();
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2 && block.text() == heading) {
            QTextCursor cursor(block);
            return widget<QTextBrowser>(help, "guideText")
                .viewport()
                ->rect()
                .contains(widget<QTextBrowser>(help, "guideText").cursorRect(cursor));
        }
    }
    return false;
}

// Button captions carry an & before their shortcut letter; removing it lets the tests compare the
// visible words only.
QString withoutAccelerator(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// The program over a bank of two questions, with the help and About windows at hand.
struct Program : RunningProgram {
    // The question count is written before start() is called, so the program finds it when it
    // starts.
    explicit Program(TempWork& work) : RunningProgram(work) { work.writeQuestionCount(2); }
    AboutWindow& about() const { return *forms().about; }
    HelpWindow& help() const { return *forms().help; }
};

}  // namespace

// The first three tests work on the guide's data, the others on real windows. Each test builds its
// own window or program, so none depends on what another one left behind.
class HelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guideOutline();
    void guideDescribesThisProgram();
    void sampleTestSavesCleanly();
    void helpWindowShowsTheGuide();
    void contentsLeadToTheirSections();
    void findingInTheGuide();
    void escapeClosesHelpWindow_data();
    void escapeClosesHelpWindow();
    void bothWindowsStayOpenBesideTheMainWindow();
    void aboutWithPicture();
    void aboutWithoutPicture_data();
    void aboutWithoutPicture();
};

void HelpTest::guideOutline() {
    const help_guide::Guide& guide = help_guide::guide();
    QCOMPARE(guide.introduction.size(), std::size_t(8));
    QCOMPARE(guide.contentsTitle, QStringLiteral("Содержание"));
    QCOMPARE(int(guide.contents.size()), int(kContents.size()));
    QCOMPARE(int(guide.sections.size()), int(kHeadings.size()));
    for (int i = 0; i < kHeadings.size(); ++i) {
        const help_guide::Section& section = guide.sections[std::size_t(i)];
        // The sizes were compared first, so the index into the sections stays valid. QCOMPARE
        // leaves the function on a failure, and the loop is not reached with lists of different
        // length.
        QCOMPARE(section.heading, kHeadings[i].trimmed());
        QVERIFY2(!section.body.empty(), qPrintable(section.heading));
    }
    // The contents list the journal before Linux, the sections the other way round; every entry
    // leads to its own section.
    const QList<int> sectionOfEntry = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11};
    // Collected to show below that no two entries share an anchor.
    QStringList anchors;
    for (int i = 0; i < kContents.size(); ++i) {
        const help_guide::ContentsEntry& entry = guide.contents[std::size_t(i)];
        QCOMPARE(entry.text, kContents[i]);
        // Entry 11, the journal, must lead to section 12, and entry 12, Linux, to section 11; the
        // others have equal numbers.
        QCOMPARE(entry.anchor, guide.sections[std::size_t(sectionOfEntry[i])].anchor);
        anchors << entry.anchor;
    }
    // Removing duplicates leaves the size unchanged only if all anchors differ.
    anchors.removeDuplicates();
    QCOMPARE(anchors.size(), kContents.size());
    // Paragraphs are whole, for the window to wrap; only the sample test keeps its lines.
    std::vector<help_guide::Block> blocks = guide.introduction;
    // Appends the section bodies to a copy of the introduction, so one loop can check all
    // paragraphs of the guide.
    for (const help_guide::Section& section : guide.sections) {
        blocks.insert(blocks.end(), section.body.begin(), section.body.end());
    }
    int typed = 0;
    for (const help_guide::Block& block : blocks) {
        QVERIFY2(block.text == block.text.trimmed() && !block.text.isEmpty(),
                 qPrintable(block.text));
        QVERIFY2(block.asTyped || !block.text.contains(QLatin1Char('\n')), qPrintable(block.text));
        // The flag adds 1 when set, so typed ends as the number of blocks that keep their line
        // breaks. It must be exactly one, and the check after it places that block first in
        // section 3.
        typed += block.asTyped;
    }
    QCOMPARE(typed, 1);
    QVERIFY(section(3).front().asTyped);
}

void HelpTest::guideDescribesThisProgram() {
    // The finished page is searched, not the single blocks, so addresses inside link targets would
    // be found too.
    const QString guide = help_guide::html();
    // Nobody to write to but the project: no e-mail or web address anywhere.
    QVERIFY(!guide.contains(QLatin1Char('@')));
    QVERIFY(!guide.contains(QRegularExpression(QStringLiteral("https?:|www\\."))));

    const QString linux = sectionText(11);
    // The Linux section must name how the program is started, its work folder and its data files;
    // renaming one of these in the guide means changing this list.
    for (const char* fact : {"./run.sh", "./work", "par.dat", "danye.dat", "ocenka2.dat"}) {
        QVERIFY2(linux.contains(QString::fromUtf8(fact)), fact);
    }
    QVERIFY(!linux.contains(QStringLiteral("WINE"), Qt::CaseInsensitive));

    QVERIFY(section(12).back().text.contains(QStringLiteral("README")));

    // The README the guide and the About window point to says how to send remarks.
    QFile readme(QFINDTESTDATA("../../README.md"));
    // The path is resolved from the test's own source folder, so the test needs the source tree
    // and not just the built program.
    QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
    QVERIFY(QString::fromUtf8(readme.readAll()).contains(QStringLiteral("Замечания и пожелания")));
}

void HelpTest::sampleTestSavesCleanly() {
    // The sample is one block with newlines inside; split into lines it is in the form that save()
    // takes from the editor.
    const QStringList sample = section(3).front().text.split(QLatin1Char('\n'));
    QCOMPARE(sample.size(), 28);

    TempWork work;
    // The example from the guide goes through the real saving code, so a teacher who copies it
    // must get four questions with no line altered.
    const auto outcome = test_text::save(work.folder, sample);
    QVERIFY(!outcome.emptyText);
    QVERIFY(!outcome.fault);
    QCOMPARE(outcome.savedQuestions, 4);
    QVERIFY(outcome.alteredLines.empty());

    const auto records = question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(records.size(), std::size_t(4));
    int withPicture = 0;
    int severalAnswers = 0;
    for (const QuestionRecord& record : records) {
        // A picture name of "n" stands for a question without a picture, so the other names are
        // counted.
        withPicture += record.pictureName != "n";
        // The code holds the numbers of the right answers as decimal digits: a value from 10 up
        // has two digits or more and so several right answers. The largest allowed, 1234, names
        // all four.
        severalAnswers += record.answerCode >= 10;
        QVERIFY(record.answerCode >= 1 && record.answerCode <= 1234);
    }
    QCOMPARE(withPicture, 2);
    QCOMPARE(severalAnswers, 1);
    // Loading it back for correction gives the same text.
    QCOMPARE(test_text::load(work.folder), sample);
}

void HelpTest::helpWindowShowsTheGuide() {
    HelpWindow help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Справка"));
    QVERIFY(widget<QTextBrowser>(help, "guideText").isReadOnly());
    QCOMPARE(widget<QTextBrowser>(help, "guideText").horizontalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
    QCOMPARE(widget<QTextBrowser>(help, "guideText").lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(withoutAccelerator(widget<QPushButton>(help, "exitButton").text()),
             QStringLiteral("Выход"));

    // Every paragraph is one block of the page, headings are headings, in the guide's order.
    const QTextDocument& page = *widget<QTextBrowser>(help, "guideText").document();
    const QStringList blocks = pageBlocks(page);
    const help_guide::Guide& guide = help_guide::guide();
    int at = 0;
    const auto follows = [&blocks, &at](const QString& text) {
        const int found = int(blocks.indexOf(text, at));
        at = found < 0 ? at : found + 1;
        return found >= 0;
    };
    for (const help_guide::Block& block : guide.introduction) {
        QVERIFY2(follows(block.text), qPrintable(block.text));
    }
    QVERIFY(follows(guide.contentsTitle));
    for (const QString& entry : kContents) {
        QVERIFY2(follows(entry), qPrintable(entry));
    }
    for (const help_guide::Section& section : guide.sections) {
        QVERIFY2(follows(section.heading), qPrintable(section.heading));
        for (const help_guide::Block& block : section.body) {
            QVERIFY2(follows(block.text), qPrintable(block.text));
        }
    }
    QStringList headings;
    for (const QString& heading : kHeadings) {
        headings << heading.trimmed();
    }
    QCOMPARE(pageBlocks(page, 2), headings);

    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help, 30000));
    QVERIFY(widget<QPushButton>(help, "exitButton").geometry().bottom() <
            widget<QTextBrowser>(help, "guideText").geometry().top());
    // Typing does not change the guide.
    const QString before = widget<QTextBrowser>(help, "guideText").toPlainText();
    widget<QTextBrowser>(help, "guideText").setFocus();
    QTest::keyClicks(widgetPointer<QTextBrowser>(help, "guideText"), QStringLiteral("abc"));
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_Delete);
    QCOMPARE(widget<QTextBrowser>(help, "guideText").toPlainText(), before);
    // The window grows and shrinks down to a minimum that still shows lines of the guide.
    const QSize minimum = help.minimumSizeHint();
    help.resize(minimum + QSize(300, 200));
    QTRY_COMPARE_WITH_TIMEOUT(help.size(), minimum + QSize(300, 200), 30000);
    help.resize(1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(help.size(), minimum, 30000);
    const QFontMetrics metrics(widget<QTextBrowser>(help, "guideText").font());
    QVERIFY(widget<QTextBrowser>(help, "guideText").viewport()->width() >=
            metrics.averageCharWidth() * 30);
    QVERIFY(widget<QTextBrowser>(help, "guideText").viewport()->height() >=
            metrics.lineSpacing() * 8);
    widget<QPushButton>(help, "exitButton").click();
    QVERIFY(!help.isVisible());
}

void HelpTest::contentsLeadToTheirSections() {
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help, 30000));
    const QTextDocument& page = *widget<QTextBrowser>(help, "guideText").document();

    // A click on an entry brings its heading into view.
    for (const auto& [anchor, heading] :
         std::vector<std::pair<QString, int>>{{QStringLiteral("sample"), 3},
                                              {QStringLiteral("journal"), 12},
                                              {QStringLiteral("linux"), 11}}) {
        widget<QTextBrowser>(help, "guideText").verticalScrollBar()->setValue(0);
        QVERIFY2(!headingShown(help, heading), qPrintable(anchor));
        QTextCursor link(widget<QTextBrowser>(help, "guideText").document());
        link.setPosition(linkPosition(page, anchor) + 1);
        const QPoint point = widget<QTextBrowser>(help, "guideText").cursorRect(link).center();
        QVERIFY(widget<QTextBrowser>(help, "guideText").viewport()->rect().contains(point));
        QTest::mouseClick(widget<QTextBrowser>(help, "guideText").viewport(), Qt::LeftButton, {},
                          point);
        QTRY_VERIFY2(headingShown(help, heading), qPrintable(anchor));
    }

    // From the keyboard: Tab picks the first entry, Enter follows it.
    widget<QTextBrowser>(help, "guideText").verticalScrollBar()->setValue(0);
    widget<QTextBrowser>(help, "guideText").setFocus();
    widget<QTextBrowser>(help, "guideText").moveCursor(QTextCursor::Start);
    QVERIFY(!headingShown(help, 1));
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_Tab);
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_Tab);
    QCOMPARE(widget<QTextBrowser>(help, "guideText").textCursor().selectedText(), kContents[1]);
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(headingShown(help, 1), 30000);
}

void HelpTest::findingInTheGuide() {
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help, 30000));
    widget<QTextBrowser>(help, "guideText").setFocus();
    QCOMPARE(withoutAccelerator(widget<QLabel>(help, "findLabel").text()),
             QStringLiteral("Найти:"));
    QCOMPARE(widget<QLabel>(help, "findLabel").buddy(),
             widgetPointer<QLineEdit>(help, "findField"));

    // Ctrl+F goes to the field; Enter, F3 and the button find the next place, from the top
    // again after the last one. The file name is twice in the guide, in two sections.
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(widget<QLineEdit>(help, "findField").hasFocus(), 30000);
    QTest::keyClicks(widgetPointer<QLineEdit>(help, "findField"), QStringLiteral("BRUSOK.bmp"));
    const auto selected = [&help] { return widget<QTextBrowser>(help, "guideText").textCursor(); };
    QTest::keyClick(widgetPointer<QLineEdit>(help, "findField"), Qt::Key_Return);
    QCOMPARE(selected().selectedText(), QStringLiteral("brusok.bmp"));
    const int first = selected().selectionStart();
    QVERIFY(widget<QTextBrowser>(help, "guideText")
                .viewport()
                ->rect()
                .contains(widget<QTextBrowser>(help, "guideText").cursorRect()));
    QTest::keyClick(widgetPointer<QLineEdit>(help, "findField"), Qt::Key_F3);
    QCOMPARE(selected().selectedText(), QStringLiteral("brusok.bmp"));
    const int second = selected().selectionStart();
    QVERIFY(second > first);
    widget<QPushButton>(help, "findNextButton").click();
    QCOMPARE(selected().selectionStart(), first);
    QVERIFY(widget<QLabel>(help, "findStatus").text().isEmpty());

    // A text that is nowhere leaves the selection and says so.
    widget<QLineEdit>(help, "findField").selectAll();
    QTest::keyClicks(widgetPointer<QLineEdit>(help, "findField"), QStringLiteral("zzqq"));
    QTest::keyClick(widgetPointer<QLineEdit>(help, "findField"), Qt::Key_Return);
    QCOMPARE(selected().selectionStart(), first);
    QCOMPARE(widget<QLabel>(help, "findStatus").text(), QStringLiteral("Не найдено"));
    QTest::keyClick(widgetPointer<QLineEdit>(help, "findField"), Qt::Key_Backspace);
    QVERIFY(widget<QLabel>(help, "findStatus").text().isEmpty());

    // Ctrl+F again selects what was typed, to type over it.
    widget<QTextBrowser>(help, "guideText").setFocus();
    QTest::keyClick(widgetPointer<QTextBrowser>(help, "guideText"), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(widget<QLineEdit>(help, "findField").hasFocus());
    QCOMPARE(widget<QLineEdit>(help, "findField").selectedText(),
             widget<QLineEdit>(help, "findField").text());
}

void HelpTest::escapeClosesHelpWindow_data() {
    // Escape must work from any of these widgets, although a text browser and a line edit handle
    // keys themselves.
    QTest::addColumn<QString>("focus");  // the object name of the focused widget
    QTest::addRow("focus on the guide") << "guideText";
    QTest::addRow("focus on Выход") << "exitButton";
    QTest::addRow("focus on the find field") << "findField";
}

void HelpTest::escapeClosesHelpWindow() {
    QFETCH(QString, focus);
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help, 30000));
    const QString guide = widget<QTextBrowser>(help, "guideText").toPlainText();
    auto* focused = help.findChild<QWidget*>(focus);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_A);  // other keys leave it open
    QVERIFY(help.isVisible());
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!help.isVisible());
    QCOMPARE(widget<QTextBrowser>(help, "guideText").toPlainText(), guide);
}

void HelpTest::bothWindowsStayOpenBesideTheMainWindow() {
    TempWork work;
    Program program(work);
    ModalDriver driver;
    program.start();
    program.main().show();
    program.click(Button::Help);
    program.click(Button::About);
    QVERIFY(program.help().isVisible());
    QVERIFY(program.about().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(program.help().parentWidget(), nullptr);
    QCOMPARE(program.about().parentWidget(), nullptr);
    // The main window goes on working while both are open.
    QVERIFY(program.main().isEnabled());
    program.click(Button::Help);  // shown again, still one window
    QVERIFY(program.help().isVisible());
    program.main().setMainWindowEnabled(false);  // as while the topics window is open
    QVERIFY(program.help().isEnabled() && program.about().isEnabled());
    program.main().setMainWindowEnabled(true);

    const QString guideBefore = widget<QTextBrowser>(program.help(), "guideText").toPlainText();
    widget<QPushButton>(program.help(), "exitButton").click();
    widget<QPushButton>(program.about(), "exitButton").click();
    QVERIFY(!program.help().isVisible());
    QVERIFY(!program.about().isVisible());
    program.click(Button::Help);
    QCOMPARE(widget<QTextBrowser>(program.help(), "guideText").toPlainText(), guideBefore);
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(driver.seen.isEmpty());
}

void HelpTest::aboutWithPicture() {
    TempWork work;
    const QImage picture(work.file(QStringLiteral("sholl.bmp")));
    QVERIFY(!picture.isNull());
    Program program(work);
    ModalDriver driver;
    program.start();
    QVERIFY(driver.unexpected.isEmpty());
    const AboutWindow& about = program.about();
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QVERIFY(!widget<QLabel>(about, "schoolPicture").hasScaledContents());
    QCOMPARE(widget<QLabel>(about, "schoolPicture").pixmap().size(), picture.size());
    QVERIFY(widget<QPlainTextEdit>(about, "termsText").isReadOnly());
    QVERIFY(widget<QPlainTextEdit>(about, "termsText").toPlainText().startsWith(QLatin1Char('\n')));
    QCOMPARE(withoutAccelerator(widget<QPushButton>(about, "exitButton").text()),
             QStringLiteral("Выход"));
    // Shown at its smallest, the picture is whole and every label shows all its lines.
    program.click(Button::About);
    QVERIFY(QTest::qWaitForWindowExposed(&program.about(), 30000));
    program.about().resize(1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(about.size(), about.minimumSizeHint(), 30000);
    QCOMPARE(widget<QLabel>(about, "schoolPicture").size(), picture.size());
    for (const QLabel* label :
         {widgetPointer<QLabel>(about, "makerLabel"), widgetPointer<QLabel>(about, "purposeLabel"),
          widgetPointer<QLabel>(about, "sourcesLabel"),
          widgetPointer<QLabel>(about, "remarksLabel")}) {
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(label->text()));
        QVERIFY(!label->geometry().intersects(widget<QLabel>(about, "schoolPicture").geometry()));
    }
    QVERIFY(widget<QPlainTextEdit>(about, "termsText").height() >=
            QFontMetrics(widget<QPlainTextEdit>(about, "termsText").font()).lineSpacing() * 4);
    // And it grows.
    program.about().resize(about.size() + QSize(200, 100));
    QTRY_COMPARE_WITH_TIMEOUT(about.size(), about.minimumSizeHint() + QSize(200, 100), 30000);
    QString texts = widget<QPlainTextEdit>(about, "termsText").toPlainText();
    for (const QLabel* label :
         {widgetPointer<QLabel>(about, "makerLabel"), widgetPointer<QLabel>(about, "purposeLabel"),
          widgetPointer<QLabel>(about, "sourcesLabel"),
          widgetPointer<QLabel>(about, "remarksLabel")}) {
        QVERIFY(!label->text().isEmpty());
        texts += label->text();
    }
    QVERIFY(texts.contains(QStringLiteral("Zachet")));
    QVERIFY(!texts.contains(QLatin1Char('@')));
    QVERIFY(!texts.contains(QRegularExpression(QStringLiteral("https?:|www\\."))));
}

void HelpTest::aboutWithoutPicture_data() {
    QTest::addColumn<QByteArray>("contents");  // null: the file is removed
    QTest::addColumn<QString>("message");
    // A null array means that the file is deleted, and the second row keeps a file with unreadable
    // contents. The two cases must give different messages.
    QTest::addRow("missing") << QByteArray() << "не найден";
    QTest::addRow("not a picture") << QByteArray("BMnot really a bitmap") << "не удалось прочитать";
}

void HelpTest::aboutWithoutPicture() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    TempWork work;
    if (contents.isNull()) {
        QFile::remove(work.file(QStringLiteral("sholl.bmp")));
    } else {
        work.writeBytes(QStringLiteral("sholl.bmp"), contents);
    }
    Program program(work);
    ModalDriver driver;
    driver.thenAccept();
    program.start();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].title, QStringLiteral("Ошибка"));
    QVERIFY2(driver.seen[0].text.contains(QStringLiteral("sholl.bmp")) &&
                 driver.seen[0].text.contains(message),
             qPrintable(driver.seen[0].text));

    const AboutWindow& about = program.about();
    QVERIFY(widget<QLabel>(about, "schoolPicture").pixmap().isNull());
    for (const QLabel* label :
         {widgetPointer<QLabel>(about, "makerLabel"), widgetPointer<QLabel>(about, "purposeLabel"),
          widgetPointer<QLabel>(about, "sourcesLabel"),
          widgetPointer<QLabel>(about, "remarksLabel")}) {
        QVERIFY(!label->text().isEmpty());
    }
    QVERIFY(!widget<QPlainTextEdit>(about, "termsText").toPlainText().trimmed().isEmpty());
    program.click(Button::About);
    QVERIFY(program.about().isVisible());
    QVERIFY(driver.unexpected.isEmpty());
}

// Makes a main function with a QApplication, which the widgets need. The .moc file is included
// after the class because a class with Q_OBJECT in a source file gets its generated code that way.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
