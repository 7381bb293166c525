// The help window with its guide, and the About window with and without its picture.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include "app/main_window.h"
#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "help/about_window.h"
#include "help/help_guide.h"
#include "help/help_window.h"
#include "modal_driver.h"
#include "running_program.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

const QStringList kContents = {
    "Создание (изменение) пароля.",
    "Пишем текст теста.",
    "Формат написания текста.",
    "Примерный вид  текста.",
    "Корректировка текста.",
    "Настройка.",
    "Настройка времени отводимое на тестирование.",
    "Темы (выбор, объединение, удаление тестов).",
    "Тестирование.",
    "Статистика.",
    "Создание \"бумажного\" теста.",
    "Просмотр оценок (Журнал).",
    "Работа программы в операционной системе Linux..",
};

const QStringList kHeadings = {
    "   Создание (изменение) пароля",
    "   Пишем текст теста",
    "   Формат написания текста",
    "   Примерный вид текста",
    "   Корректировка текста теста",
    "   Настройка",
    "   Настройка времени отводимое на тестирование",
    "   Темы",
    "Тестирование",
    "   Статистика",
    "   Создание \"бумажного\" теста",
    "   Работа программы в операционной системе Linux.",
    "    Просмотр оценок (Журнал)",
};

QStringList guideLines() {
    return help_guide::text().split(QLatin1Char('\n'));
}

// The lines of one section: from the line after the heading's empty line up to the next heading.
QStringList section(const QStringList& lines, int headingIndex) {
    const int start = int(lines.indexOf(kHeadings[headingIndex])) + 2;
    const int end = headingIndex + 1 < kHeadings.size()
                        ? int(lines.indexOf(kHeadings[headingIndex + 1], start))
                        : int(lines.size());
    return lines.mid(start, end - start);
}

// The program over a bank of two questions, with the help and About windows at hand.
struct Program : RunningProgram {
    explicit Program(TempWork& work) : RunningProgram(work) { work.writeQuestionCount(2); }
    AboutWindow& about() const { return *forms().about; }
    HelpWindow& help() const { return *forms().help; }
};

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guideOutline();
    void guideDescribesThisProgram();
    void sampleTestSavesCleanly();
    void helpWindowIsFixedAndReadOnly();
    void escapeClosesHelpWindow_data();
    void escapeClosesHelpWindow();
    void bothWindowsStayOpenBesideTheMainWindow();
    void aboutWithPicture();
    void aboutWithoutPicture_data();
    void aboutWithoutPicture();
};

void HelpTest::guideOutline() {
    const QStringList lines = guideLines();
    QVERIFY(lines.first().isEmpty());
    QVERIFY2(lines.size() >= 190 && lines.size() <= 260, qPrintable(QString::number(lines.size())));

    const int contents = int(lines.indexOf(QStringLiteral("           Содержание")));
    QVERIFY(contents > 14);
    QVERIFY(lines[contents - 1].isEmpty() && lines[contents - 2].isEmpty());
    QCOMPARE(lines[contents + 1], QStringLiteral(" "));
    for (int i = 0; i < kContents.size(); ++i) {
        QCOMPARE(lines[contents + 2 + i], QStringLiteral("     ") + kContents[i]);
    }
    const int rule = contents + 2 + int(kContents.size());
    QCOMPARE(lines[rule], QStringLiteral("  ") + QString(52, QLatin1Char('_')));
    QVERIFY(lines[rule + 1].isEmpty());

    int previous = rule;
    for (const QString& heading : kHeadings) {
        const int at = int(lines.indexOf(heading, previous + 1));
        QVERIFY2(at > previous, qPrintable(heading));
        QVERIFY2(lines[at + 1].isEmpty(), qPrintable(heading));
        QVERIFY2(!lines[at + 2].trimmed().isEmpty(), qPrintable(heading));
        previous = at;
    }
    QCOMPARE(lines.indexOf(kHeadings.first()), rule + 2);
}

void HelpTest::guideDescribesThisProgram() {
    const QString guide = help_guide::text();
    // Nobody to write to but the project: no e-mail or web address anywhere.
    QVERIFY(!guide.contains(QLatin1Char('@')));
    QVERIFY(!guide.contains(QRegularExpression(QStringLiteral("https?:|www\\."))));

    const QString linux = section(guideLines(), 11).join(QLatin1Char('\n'));
    for (const char* fact : {"./run.sh", "./work", "par.dat", "danye.dat", "ocenka2.dat"}) {
        QVERIFY2(linux.contains(QString::fromUtf8(fact)), fact);
    }
    QVERIFY(!linux.contains(QStringLiteral("WINE"), Qt::CaseInsensitive));

    QStringList journal = section(guideLines(), 12);
    while (journal.last().trimmed().isEmpty()) {
        journal.removeLast();
    }
    QVERIFY(journal.last().contains(QStringLiteral("README")));

    // The README the guide and the About window point to says how to send remarks.
    QFile readme(QFINDTESTDATA("../../README.md"));
    QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
    QVERIFY(QString::fromUtf8(readme.readAll()).contains(QStringLiteral("Замечания и пожелания")));
}

void HelpTest::sampleTestSavesCleanly() {
    QStringList sample = section(guideLines(), 3);
    sample = sample.mid(0, sample.indexOf(QString()));
    QCOMPARE(sample.size(), 28);

    TempWork work;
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
        withPicture += record.pictureName != "n";
        severalAnswers += record.answerCode >= 10;
        QVERIFY(record.answerCode >= 1 && record.answerCode <= 1234);
    }
    QCOMPARE(withPicture, 2);
    QCOMPARE(severalAnswers, 1);
    // Loading it back for correction gives the same text.
    QCOMPARE(test_text::load(work.folder), sample);
}

void HelpTest::helpWindowIsFixedAndReadOnly() {
    HelpWindow help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Справка"));
    QCOMPARE(help.minimumSize(), QSize(900, 650));
    QCOMPARE(help.maximumSize(), QSize(900, 650));
    QVERIFY(help.guideText->isReadOnly());
    QCOMPARE(help.guideText->toPlainText(), help_guide::text());
    QCOMPARE(help.guideText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(help.guideText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(help.exitButton->text(), QStringLiteral("Выход"));

    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QVERIFY(help.exitButton->geometry().bottom() < help.guideText->geometry().top());
    // Typing does not change the guide.
    help.guideText->setFocus();
    QTest::keyClicks(help.guideText, QStringLiteral("abc"));
    QTest::keyClick(help.guideText, Qt::Key_Delete);
    QCOMPARE(help.guideText->toPlainText(), help_guide::text());
    help.resize(400, 300);
    QCOMPARE(help.size(), QSize(900, 650));
    help.exitButton->click();
    QVERIFY(!help.isVisible());
}

void HelpTest::escapeClosesHelpWindow_data() {
    QTest::addColumn<bool>("focusOnGuide");  // else on Выход
    QTest::addRow("focus on the guide") << true;
    QTest::addRow("focus on Выход") << false;
}

void HelpTest::escapeClosesHelpWindow() {
    QFETCH(bool, focusOnGuide);
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QWidget* focused = focusOnGuide ? static_cast<QWidget*>(help.guideText) : help.exitButton;
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_A);  // other keys leave it open
    QVERIFY(help.isVisible());
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!help.isVisible());
    QCOMPARE(help.guideText->toPlainText(), help_guide::text());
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

    const QString guideBefore = program.help().guideText->toPlainText();
    program.help().exitButton->click();
    program.about().exitButton->click();
    QVERIFY(!program.help().isVisible());
    QVERIFY(!program.about().isVisible());
    program.click(Button::Help);
    QCOMPARE(program.help().guideText->toPlainText(), guideBefore);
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
    QCOMPARE(about.size(), QSize(522, 398));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.schoolPicture->size(), QSize(105, 65));
    QVERIFY(!about.schoolPicture->hasScaledContents());
    QCOMPARE(about.schoolPicture->pixmap().size(), picture.size());
    QVERIFY(about.termsText->isReadOnly());
    QVERIFY(about.termsText->toPlainText().startsWith(QLatin1Char('\n')));
    QCOMPARE(about.exitButton->text(), QStringLiteral("Выход"));
    QString texts = about.termsText->toPlainText();
    for (const QLabel* label :
         {about.makerLabel, about.purposeLabel, about.sourcesLabel, about.remarksLabel}) {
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
    QVERIFY(about.schoolPicture->pixmap().isNull());
    for (const QLabel* label :
         {about.makerLabel, about.purposeLabel, about.sourcesLabel, about.remarksLabel}) {
        QVERIFY(!label->text().isEmpty());
    }
    QVERIFY(!about.termsText->toPlainText().trimmed().isEmpty());
    program.click(Button::About);
    QVERIFY(program.about().isVisible());
    QVERIFY(driver.unexpected.isEmpty());
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
