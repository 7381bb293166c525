// SPDX-License-Identifier: GPL-3.0-or-later
// The generator from the main window's "Генератор": the guard, the parameters dialog, the
// too-few-tasks message and the variants written into the editor.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "modal_driver.h"
#include "paper/document_files.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/too_few_tasks_message.h"
#include "paper_random.h"
#include "running_program.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

// The answers repeat the question's text with their number in words, so an expected editor line
// shows both which task it came from and which answer it was before shuffling. The code lists the
// right answers digit by digit, so 13 means the first and the third. The default picture name "n"
// marks a task without a picture, and only such tasks reach the generator.
QuestionRecord task(const QString& text, std::int32_t code, const std::string& picture = "n") {
    QuestionRecord q;
    q.question = cp1251::encode(text);
    q.answer1 = cp1251::encode(text + QStringLiteral(" — один"));
    q.answer2 = cp1251::encode(text + QStringLiteral(" — два"));
    q.answer3 = cp1251::encode(text + QStringLiteral(" — три"));
    q.answer4 = cp1251::encode(text + QStringLiteral(" — четыре"));
    q.answerCode = code;
    q.pictureName = picture;
    return q;
}

// The counts are text, not numbers, so that a test can also pass an empty field or a word.
struct Counts {
    QString variants;
    QString tasks;
    bool key = false;
};

// The parameters dialog's widgets the tests use, found by their object names.
struct ParameterWidgets {
    const QWidget& dialog;
    QLabel* taskCountLabel = widgetPointer<QLabel>(dialog, "taskCountLabel");
    QCheckBox* showAnswersBox = widgetPointer<QCheckBox>(dialog, "showAnswersBox");
    QLabel* variantsLabel = widgetPointer<QLabel>(dialog, "variantsLabel");
    QLineEdit* variantsField = widgetPointer<QLineEdit>(dialog, "variantsField");
    QLabel* tasksLabel = widgetPointer<QLabel>(dialog, "tasksLabel");
    QLineEdit* tasksField = widgetPointer<QLineEdit>(dialog, "tasksField");
    QPushButton* okButton = widgetPointer<QPushButton>(dialog, "okButton");
    QPushButton* cancelButton = widgetPointer<QPushButton>(dialog, "cancelButton");
};

// The program over a working folder, with a strict random script in place of the fakes' one.
struct Program : RunningProgram {
    explicit Program(TempWork& work) : RunningProgram(work) {}
    ~Program() { windows.reset(); }  // the windows hold the services below
    void start() { RunningProgram::start(services); }
    GeneratorDialog& parameters() const { return *forms().generatorParameters; }
    ParameterWidgets parameterWidgets() const { return {parameters()}; }
    EditorWindow& editor() const { return *forms().editor; }
    QString editorText() const { return widget<QTextEdit>(editor(), "documentText").toPlainText(); }
    void pressGenerator() const { widget<PanelButton>(main(), "generatorButton").click(); }

    // Declared before the services, because members are initialised in this order and the services
    // are built from it.
    StrictScript random;
    Services services{fakes.tone, random, fakes.calendar, fakes.wordLauncher};
};

// The same program with a fixed-seed engine: whole runs whose every draw is repeatable.
struct SeededProgram : RunningProgram {
    SeededProgram(TempWork& work, unsigned seed) : RunningProgram(work), random(seed) {
        RunningProgram::start(services);
    }
    ~SeededProgram() { windows.reset(); }
    void pressGenerator() const { widget<PanelButton>(main(), "generatorButton").click(); }

    FixedSeedRandom random;
    Services services{fakes.tone, random, fakes.calendar, fakes.wordLauncher};
};

// Four-answer questions of every kind of key, one of them with a picture.
std::vector<QuestionRecord> fourAnswerBank() {
    std::vector<QuestionRecord> bank = sampleQuestions({1, 24, 134, 1234, 3});
    bank.push_back(task(QStringLiteral("Столица Франции?"), 2));
    bank.push_back(task(QStringLiteral("Карта"), 4, "map.bmp"));
    bank.push_back(task(QStringLiteral("Чётные числа"), 13));
    return bank;
}

// Types the counts into the parameters dialog and presses OK; label gets the task count label's
// text.
ModalDriver::Answer fillIn(Counts counts, QString* label = nullptr) {
    return [counts, label](QWidget* widget) {
        auto* dialog = qobject_cast<GeneratorDialog*>(widget);
        if (!dialog) {
            widget->close();
            return;
        }
        const ParameterWidgets fields{*dialog};
        if (label) {
            *label = fields.taskCountLabel->text();
        }
        fields.variantsField->setText(counts.variants);
        fields.tasksField->setText(counts.tasks);
        fields.showAnswersBox->setChecked(counts.key);
        fields.okButton->click();
    };
}

}  // namespace

class GeneratorWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generatesVariantsWithKeyIntoEditor();
    void fourAnswerBankSavesTheSameRtf();
    void missingAnswersAreNotPrinted();
    void everyTaskOnceWhenAllAreUsed();
    void tooFewTasks();
    void bankWithOnlyPictures();
    void emptyFieldBeepsAndCountsZero();
    void countThatIsNotANumber();
    void cancelWritesNothingAndShowingResetsCounts();
    void wrongPasswordOpensNothing();
    void missingBankOpensNoDialog();
    void parametersByAccelerators();
};

void GeneratorWindowTest::generatesVariantsWithKeyIntoEditor() {
    TempWork work;
    work.writeQuestions({task(QStringLiteral("Первый"), 13),
                         task(QStringLiteral("С рисунком"), 1, "fig.bmp"),
                         task(QStringLiteral("Второй"), 4)});
    Program program(work);
    program.start();
    // Permutations (2, 4, 1, 3) and (4, 3, 2, 1), then the selection 2, 1.
    program.random.script = {2, 4, 1, 3, 4, 3, 2, 1, 2, 1};
    QString label;
    ModalDriver driver;
    driver.thenPassword(QString()).then(
        fillIn({QStringLiteral("1"), QStringLiteral("2"), true}, &label));
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(driver.seen.first().title, QStringLiteral("Пароль -> Текстовый редактор"));
    QCOMPARE(label, QStringLiteral("Всего задач в тесте - 2"));
    QVERIFY(program.random.script.empty());

    const QStringList expected = {
        QStringLiteral("Вариант  1"),
        QStringLiteral("Задача 1  Второй"),
        QStringLiteral("  1   Второй — четыре"),
        QStringLiteral("  2   Второй — три"),
        QStringLiteral("  3   Второй — два"),
        QStringLiteral("  4   Второй — один"),
        QStringLiteral("    "),
        QStringLiteral("Задача 2  Первый"),
        QStringLiteral("  1   Первый — три"),
        QStringLiteral("  2   Первый — один"),
        QStringLiteral("  3   Первый — четыре"),
        QStringLiteral("  4   Первый — два"),
        QStringLiteral("    "),
        QStringLiteral("    "),
        QStringLiteral("Вариант  1"),
        QStringLiteral("Задача  1 - 1"),
        QStringLiteral("Задача  2 - 12"),
        QStringLiteral("    "),
        QStringLiteral("     "),
    };
    QCOMPARE(program.editorText().split(QLatin1Char('\n')), expected);
    QVERIFY(program.editor().isVisible());
    QVERIFY(!program.parameters().isVisible());
    QVERIFY(program.fakes.tone.beeps.empty());

    // The fields are back at 0 and the key is off: the next generation writes none.
    QCOMPARE(program.parameterWidgets().variantsField->text(), QStringLiteral("0"));
    QCOMPARE(program.parameterWidgets().tasksField->text(), QStringLiteral("0"));
    QVERIFY(!program.parameterWidgets().showAnswersBox->isChecked());
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    driver.thenPassword(QString()).then([](QWidget* widget) {
        auto* dialog = qobject_cast<GeneratorDialog*>(widget);
        const ParameterWidgets fields{*dialog};
        fields.variantsField->setText(QStringLiteral("1"));
        fields.tasksField->setText(QStringLiteral("1"));
        fields.okButton->click();
    });
    program.pressGenerator();
    QCOMPARE(
        program.editorText().split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("Вариант  1"), QStringLiteral("Задача 1  Первый"),
                     QStringLiteral("  1   Первый — один"), QStringLiteral("  2   Первый — два"),
                     QStringLiteral("  3   Первый — три"), QStringLiteral("  4   Первый — четыре"),
                     QStringLiteral("    "), QStringLiteral("    "), QStringLiteral("     ")}));
    QVERIFY(driver.unexpected.isEmpty());
}

// The variants of a four-answer bank, saved as RTF, are the bytes this generator has always
// written for the same draws.
void GeneratorWindowTest::fourAnswerBankSavesTheSameRtf() {
    TempWork work;
    work.writeQuestions(fourAnswerBank());
    SeededProgram program(work, 2027);
    ModalDriver driver;
    driver.thenPassword(QString()).then(fillIn({QStringLiteral("2"), QStringLiteral("3"), true}));
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    const QString saved = work.file(QStringLiteral("variants.rtf"));
    document_files::saveDocument(
        *widget<QTextEdit>(*program.forms().editor, "documentText").document(), saved);
    QFile expected(QFINDTESTDATA("paper_fixtures/four_answer_variants.rtf"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(work.bytes(QStringLiteral("variants.rtf")), expected.readAll());
}

void GeneratorWindowTest::missingAnswersAreNotPrinted() {
    TempWork work;
    QuestionRecord trueFalse = task(QStringLiteral("Земля круглая"), 1);
    trueFalse.answer1 = cp1251::encode(QStringLiteral("Верно"));
    trueFalse.answer2 = cp1251::encode(QStringLiteral("Неверно"));
    trueFalse.answer3.clear();
    trueFalse.answer4.clear();
    QuestionRecord three = task(QStringLiteral("Три"), 34);
    three.answer2.clear();
    work.writeQuestions({trueFalse, three});
    Program program(work);
    program.start();
    // True/false swapped, the three answers to 2, 3, 1; then the selection 2, 1.
    program.random.script = {2, 2, 1, 2, 3, 1, 2, 1};
    ModalDriver driver;
    driver.thenPassword(QString()).then(fillIn({QStringLiteral("1"), QStringLiteral("2"), true}));
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(program.random.script.empty());
    QCOMPARE(
        program.editorText().split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("Вариант  1"), QStringLiteral("Задача 1  Три"),
                     QStringLiteral("  1   Три — четыре"), QStringLiteral("  2   Три — один"),
                     QStringLiteral("  3   Три — три"), QStringLiteral("    "),
                     QStringLiteral("Задача 2  Земля круглая"), QStringLiteral("  1   Неверно"),
                     QStringLiteral("  2   Верно"), QStringLiteral("    "), QStringLiteral("    "),
                     QStringLiteral("Вариант  1"), QStringLiteral("Задача  1 - 13"),
                     QStringLiteral("Задача  2 - 2"), QStringLiteral("    "),
                     QStringLiteral("     ")}));
}

void GeneratorWindowTest::everyTaskOnceWhenAllAreUsed() {
    TempWork work;
    std::vector<QuestionRecord> bank;
    for (int i = 1; i <= 6; ++i) {
        bank.push_back(task(QStringLiteral("Вопрос %1").arg(i), 1));
    }
    work.writeQuestions(bank);
    Program program(work);
    program.start();
    for (int i = 0; i < 6; ++i) {  // every task keeps its order of answers
        program.random.script.insert(program.random.script.end(), {1, 2, 3, 4});
    }
    program.random.script.insert(program.random.script.end(), {5, 5, 2, 6, 1, 2, 3, 1, 4});
    ModalDriver driver;
    driver.thenPassword(QString()).then(fillIn({QStringLiteral("3"), QStringLiteral("2")}));
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QStringList questions;
    for (const QString& line : program.editorText().split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Задача "))) {
            questions << line;
        }
    }
    QCOMPARE(
        questions,
        (QStringList{QStringLiteral("Задача 1  Вопрос 5"), QStringLiteral("Задача 2  Вопрос 2"),
                     QStringLiteral("Задача 1  Вопрос 6"), QStringLiteral("Задача 2  Вопрос 1"),
                     QStringLiteral("Задача 1  Вопрос 3"), QStringLiteral("Задача 2  Вопрос 4")}));
}

void GeneratorWindowTest::tooFewTasks() {
    TempWork work;
    work.writeQuestions({task(QStringLiteral("Один"), 1), task(QStringLiteral("Два"), 2)});
    Program program(work);
    program.start();
    program.editor().appendLine(QStringLiteral("прежний текст"));
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4};
    QString message;
    ModalDriver driver;
    driver.thenPassword(QString())
        .then(fillIn({QStringLiteral("2"), QStringLiteral("2"), true}))
        .then([&message](QWidget* shown) {
            auto* dialog = qobject_cast<TooFewTasksMessage*>(shown);
            QVERIFY(dialog != nullptr);
            message = widget<QLabel>(*dialog, "messageText").text();
            widget<QPushButton>(*dialog, "okButton").click();
        });
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(message, QStringLiteral("У вас нет столько задач.\n Повторите заново."));
    QCOMPARE(program.editorText(), QStringLiteral("прежний текст\nКоличество вопросов  -  4"));
    QVERIFY(!program.editor().isVisible());
    QVERIFY(!program.parameters().isVisible());
    QVERIFY(program.random.script.empty());  // nothing drawn for the selection
}

void GeneratorWindowTest::bankWithOnlyPictures() {
    TempWork work;
    work.writeQuestions({task(QStringLiteral("Один"), 1, "a.bmp"),
                         task(QStringLiteral("Два"), 2, "N"),
                         task(QStringLiteral("Три"), 3, "n ")});
    Program program(work);
    program.start();
    QString label;
    ModalDriver driver;
    driver.thenPassword(QString())
        .then(fillIn({QStringLiteral("1"), QStringLiteral("1")}, &label))
        .thenAccept();
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(label, QStringLiteral("Всего задач в тесте - 0"));
    QCOMPARE(driver.seen.last().title, QString());
    QCOMPARE(program.editorText(), QStringLiteral("Количество вопросов  -  1"));
}

void GeneratorWindowTest::emptyFieldBeepsAndCountsZero() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    ModalDriver driver;
    driver.thenPassword(QString()).then(fillIn({QStringLiteral(""), QStringLiteral("2"), true}));
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    QCOMPARE(program.editorText(), QStringLiteral("     "));
    QVERIFY(program.editor().isVisible());
}

void GeneratorWindowTest::countThatIsNotANumber() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    program.editor().appendLine(QStringLiteral("как было"));
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    ModalDriver driver;
    driver.thenPassword(QString())
        .then(fillIn({QStringLiteral("1"), QStringLiteral("два")}))
        .thenAccept();
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.seen.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(driver.seen.last().text, QStringLiteral("'два' is not a valid integer value"));
    QCOMPARE(program.editorText(), QStringLiteral("как было"));
    QVERIFY(!program.parameters().isVisible());
    QVERIFY(!program.editor().isVisible());
}

void GeneratorWindowTest::cancelWritesNothingAndShowingResetsCounts() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    program.editor().appendLine(QStringLiteral("как было"));
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    ModalDriver driver;
    driver.thenPassword(QString()).then([](QWidget* widget) {
        auto* dialog = qobject_cast<GeneratorDialog*>(widget);
        const ParameterWidgets fields{*dialog};
        fields.variantsField->setText(QStringLiteral("2"));
        fields.tasksField->setText(QStringLiteral("1"));
        fields.showAnswersBox->setChecked(true);
        fields.cancelButton->click();
    });
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(program.editorText(), QStringLiteral("как было"));
    QVERIFY(!program.editor().isVisible());

    // Shown again: both counts are back at 0 with the focus in the variants field; the key stays
    // ticked.
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    QString variants;
    QString tasks;
    bool key = false;
    bool focusInVariants = false;
    driver.thenPassword(QString()).then([&](QWidget* widget) {
        auto* dialog = qobject_cast<GeneratorDialog*>(widget);
        const ParameterWidgets fields{*dialog};
        variants = fields.variantsField->text();
        tasks = fields.tasksField->text();
        key = fields.showAnswersBox->isChecked();
        focusInVariants = dialog->focusWidget() == fields.variantsField;
        fields.cancelButton->click();
    });
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(driver.pending(), std::size_t(0));
    QCOMPARE(variants, QStringLiteral("0"));
    QCOMPARE(tasks, QStringLiteral("0"));
    QVERIFY(key);
    QVERIFY(focusInVariants);
    QCOMPARE(program.editorText(), QStringLiteral("как было"));
}

void GeneratorWindowTest::wrongPasswordOpensNothing() {
    TempWork work;
    work.writeQuestionCount(3);
    work.setPassword("учитель");
    Program program(work);
    program.start();
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    ModalDriver driver;
    // The password differs from the stored one only in its capital letter, so case matters. The
    // second answer closes the reminder.
    driver.thenPassword(QStringLiteral("Учитель")).thenAccept();
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    // Two windows, the password and the reminder, mean that the parameters dialog never opened.
    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.last().text,
             QStringLiteral("           Забыли пароль?\n           Повторите заново."));
    QCOMPARE(program.fakes.tone.beeps, (std::vector<std::pair<int, int>>{{1000, 200}}));
    QVERIFY(program.editorText().isEmpty());
}

void GeneratorWindowTest::missingBankOpensNoDialog() {
    TempWork work;
    work.writeQuestionCount(3);
    Program program(work);
    program.start();
    // The bank is removed after the start, so it is the press of the button that finds it missing.
    QVERIFY(QFile::remove(work.file(QStringLiteral("danye.dat"))));
    ModalDriver driver;
    driver.thenAccept();
    program.pressGenerator();
    QVERIFY(driver.unexpected.isEmpty());
    // The error is the one window seen: the bank is read before the password is asked.
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().text, QStringLiteral("File not found: danye.dat"));
}

void GeneratorWindowTest::parametersByAccelerators() {
    TempWork work;
    work.writeQuestions({task(QStringLiteral("Первый"), 1), task(QStringLiteral("Второй"), 2)});
    Program program(work);
    program.start();
    program.random.script = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    // Alt and the letter after a caption's '&' reach its control: the fields, the check box, OK.
    // The key goes with its text: the test library names no keys beyond ASCII.
    const auto alt = [](QWidget* dialog, const QString& caption) {
        const qsizetype mark = caption.indexOf(QLatin1Char('&'));
        QVERIFY2(mark >= 0 && mark + 1 < caption.size(), qPrintable(caption));
        const QChar letter = caption[mark + 1].toUpper();
        QTest::sendKeyEvent(QTest::Click, dialog->focusWidget(), Qt::Key(letter.unicode()),
                            QString(letter), Qt::AltModifier);
    };
    ModalDriver driver;
    driver.thenPassword(QString()).then([&](QWidget* widget) {
        auto* dialog = qobject_cast<GeneratorDialog*>(widget);
        const ParameterWidgets fields{*dialog};
        // Alt and a letter reach only the active window, and the answer may run first.
        QVERIFY(QTest::qWaitForWindowActive(dialog, 30000));
        alt(dialog, fields.tasksLabel->text());
        QVERIFY(fields.tasksField->hasFocus());
        QTest::keyClick(fields.tasksField, Qt::Key_Up);
        alt(dialog, fields.variantsLabel->text());
        QVERIFY(fields.variantsField->hasFocus());
        QTest::keyClick(fields.variantsField, Qt::Key_Up);
        alt(dialog, fields.showAnswersBox->text());
        // The box's button clicks a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(fields.showAnswersBox->isChecked(), 30000);
        alt(dialog, fields.okButton->text());
    });
    program.pressGenerator();
    QTRY_VERIFY_WITH_TIMEOUT(program.editor().isVisible(), 30000);
    QVERIFY2(driver.unexpected.isEmpty(),
             qPrintable(driver.unexpected.value(0).title + u' ' + driver.unexpected.value(0).text));
    QCOMPARE(driver.pending(), std::size_t(0));
    const QStringList lines = program.editorText().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("Задача  1 - 1")), qPrintable(program.editorText()));
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(GeneratorWindowTest)
#include "tst_generator_window.moc"
