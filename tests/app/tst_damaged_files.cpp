// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged data files of the working folder: every action that reads one ends with a message
// box the teacher can read, never with a crash or a hang, and leaves the files it does not
// write as they were.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include "app/forms.h"
#include "app/main_window.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "modal_driver.h"
#include "paper/too_few_tasks_message.h"
#include "running_program.h"
#include "settings/settings_files.h"
#include "system/random_source.h"
#include "testing/results_files.h"
#include "testing/testing_window.h"
#include "topics/topic_record.h"
#include "topics/topics_window.h"
#include "widget_lookup.h"
#include "widgets/message_dialog.h"
#include "work_fixture.h"

namespace {

using Button = MainWindow::Button;

// The ways a file can be spoilt. Each test row pairs one of these with a file and with an Action
// that reads it: a healthy folder is written, damage() spoils the file, the program starts,
// perform() carries out the action while Teacher answers the dialogs, and the folder is compared
// with a snapshot taken before the start. A new kind also needs a case in damageName and damage
// and an entry in the data function's list.
enum class Damage { Missing, Empty, Truncated, RandomBytes, LengthsAboveMaximum, Directory };
// What the user does after start-up. Start stands for doing nothing more, since some files are
// already read when the program opens.
enum class Action {
    Start,
    Correct,
    Testing,
    Topics,
    Settings,
    Generator,
    Statistics,
    Journal,
    About
};

// Used for the row names only. The switch has no default, so a compiler can warn about an
// enumerator left out; the return after it serves values outside the enum.
const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return "missing";
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::RandomBytes:
            return "random bytes";
        case Damage::LengthsAboveMaximum:
            return "lengths above maximum";
        case Damage::Directory:
            return "directory";
    }
    return "";
}

const char* actionName(Action action) {
    switch (action) {
        case Action::Start:
            return "start";
        case Action::Correct:
            return "Корректировать";
        case Action::Testing:
            return "Тестировать";
        case Action::Topics:
            return "Темы";
        case Action::Settings:
            return "Настройка";
        case Action::Generator:
            return "Генератор";
        case Action::Statistics:
            return "Статистика";
        case Action::Journal:
            return "Журнал";
        case Action::About:
            return "О программе";
    }
    return "";
}

// The files an action may write; every other file must keep its bytes.
QStringList writtenBy(Action action) {
    switch (action) {
        // Without settings the testing window opens the settings dialog, which saves them.
        case Action::Testing:
            return {QStringLiteral("statistika2.dat"), QStringLiteral("ocenka2.dat"),
                    QStringLiteral("fn.dat"), QStringLiteral("timdat.dat")};
        case Action::Topics:
            return {QStringLiteral("danye.dat"), QStringLiteral("kv.dat"),
                    QStringLiteral("fat.dat")};
        case Action::Settings:
            return {QStringLiteral("fn.dat"), QStringLiteral("timdat.dat")};
        default:
            return {};
    }
}

// One row of the table that drives the first test. The record size decides where a file is cut and
// how long its replacement is, so it has to agree with the real format for the damage to land
// inside a record.
struct DataFile {
    const char* name;
    int recordSize;  // for a bitmap: its file and info headers
    // Each entry adds one test row per kind of damage, so an action belongs here only if it really
    // reads the file: a missing file that leads to no message fails the test.
    std::vector<Action> readers;
};

// Mind the spelling of the names: danye.dat has one n where dannye1.dat has two. Both hold
// question records, hence the same size of 1316.
const std::vector<DataFile> kFiles = {
    {"danye.dat",
     1316,
     {Action::Start, Action::Correct, Action::Testing, Action::Generator, Action::Settings}},
    {"kv.dat", 4, {Action::Testing}},
    {"temy.dat", 516, {Action::Topics}},
    {"fat.dat", 256, {Action::Start, Action::Topics}},
    {"dannye1.dat", 1316, {Action::Topics}},
    {"fn.dat", 55, {Action::Settings, Action::Testing}},
    {"timdat.dat", 8, {Action::Start, Action::Settings, Action::Testing}},
    {"statistika2.dat", 284, {Action::Statistics, Action::Testing}},
    {"ocenka2.dat", 70, {Action::Journal, Action::Statistics, Action::Testing}},
    {"par.dat", 22, {Action::Start, Action::Correct}},
    {"clock.bmp", 54, {Action::Start, Action::Settings}},
    {"sholl.bmp", 54, {Action::Start, Action::About}},
};

// Three questions, one of them with several answers and one naming a picture that is not
// there; a topic "Тема" in dannye1.dat that is also the active test; settings for three
// questions per student with a time limit; a few results.
void writeHealthyFolder(const TempWork& work) {
    std::vector<QuestionRecord> questions = {sampleQuestion(1, 2), sampleQuestion(2, 13),
                                             sampleQuestion(3, 4, "absent.bmp")};
    work.writeQuestions(questions);
    // Three questions of seven lines each, the same layout that the typed-text test enters below.
    question_bank::writeLineCount(work.folder, 21);
    question_bank::writeQuestions(work.file(QStringLiteral("dannye1.dat")), questions);
    // Written as CP1251 bytes, one per letter; a Cyrillic literal in a UTF-8 source would hold two
    // bytes for each.
    const std::string topic = "\xD2\xE5\xEC\xE0";
    work.writeActiveTestNames({topic});
    // The record names dannye1.dat, the file written just above, so choosing the topic leads to
    // existing questions.
    work.writeBytes(QStringLiteral("temy.dat"), TopicRecord{topic, "dannye1.dat", 1}.encode());
    // The count first, then the four ranges from best to worst. Three questions are asked, which
    // is exactly what the bank holds.
    settings_files::saveTestSettings(work.folder, {"3", "3-3", "2-2", "1-1", "0-0"});
    settings_files::saveTimeSettings(work.folder, {5, true, true, true});
    results_files::appendStatistics(
        work.folder, {{1, "Question 1", "y", "01.02.2026"}, {1, "Question 2", "n", "01.02.2026"}});
    // Two journal entries exist before any test is sat; the typed-text test relies on this when it
    // expects three afterwards.
    results_files::appendJournalEntry(work.folder, {"01.02.2026", "Petrov", "4"});
    results_files::appendJournalEntry(work.folder, {"01.02.2026", "Sidorov", "5"});
}

// The same size and seed give the same bytes, so a failing row can be repeated. bounded(256)
// yields 0 to 255, covering every byte value.
QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

void damage(const TempWork& work, const DataFile& file, Damage kind) {
    const QString name = QString::fromLatin1(file.name);
    // Read before anything is changed, because the truncated and bitmap cases are built from the
    // healthy content.
    const QByteArray healthy = work.bytes(name);
    const int size = file.recordSize;
    switch (kind) {
        case Damage::Missing:
            QFile::remove(work.file(name));
            return;
        case Damage::Empty:
            // The file still exists and can be opened, unlike the missing case; only its length is
            // zero.
            work.writeBytes(name, {});
            return;
        // With three questions danye.dat has 3948 bytes, more than one record of 1316, so 1316 +
        // 658 = 1974 bytes remain. A file of a single 55-byte record keeps 27.
        case Damage::Truncated:
            // Half a record after the first whole one, or half of the only record.
            work.writeBytes(name, healthy.left(healthy.size() > size ? size + size / 2 : size / 2));
            return;
        case Damage::RandomBytes:
            // Three whole records long, so a check of the file size alone cannot turn the content
            // down for files made of records. Seeding with the name gives each file its own bytes.
            work.writeBytes(name, randomBytes(3 * size, qHash(name)));
            return;
        case Damage::LengthsAboveMaximum:
            if (name.endsWith(QStringLiteral(".bmp"))) {
                // Width and height of the info header far beyond any real picture.
                QByteArray bytes = healthy;
                // In a bitmap the 14-byte file header is followed by the info header, whose width
                // and height start at offset 18 as two little-endian 32-bit numbers. Both become
                // 2147483647, the largest signed value, while the rest of the file stays valid.
                bytes.replace(18, 8, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
                work.writeBytes(name, bytes);
            } else {
                // Every length byte of every field reads 255.
                work.writeBytes(name, QByteArray(std::max<int>(healthy.size(), 2 * size), '\xFF'));
            }
            return;
        case Damage::Directory:
            // The file has to go first, because a folder cannot be created under a name already in
            // use. The path then exists but cannot be read as a file.
            QFile::remove(work.file(name));
            QDir(work.folder.path()).mkdir(name);
            return;
    }
}

// Maps each entry directly inside the working folder to its bytes. Folders get a fixed marker, so
// one that is replaced by a file shows up as a change; their contents are not looked into.
QMap<QString, QByteArray> snapshot(const TempWork& work) {
    QMap<QString, QByteArray> files;
    QDirIterator it(work.folder.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        files.insert(it.fileName(),
                     it.fileInfo().isDir() ? QByteArray("<folder>") : work.bytes(it.fileName()));
    }
    return files;
}

// Answers every dialog an action opens as a teacher would: the right (empty) password, a
// student's name, valid entries and OK in a settings or parameters dialog (Отмена when it comes
// back after a refusal), the statistics window's own Статистика; every message is read and closed.
class Teacher {
public:
    // Message texts in the order they appeared, for the tests to check that none is blank.
    QStringList messages;
    // Object names of dialogs that no branch of answer() knows. The tests demand that this stays
    // empty, so a new dialog in the program needs a branch here.
    QStringList otherDialogs;
    QString typedName = QStringLiteral("Ученик");  // typed into a name dialog

    void answer(QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            messages << box->text();
            QAbstractButton* button = box->defaultButton();
            if (!button && !box->buttons().isEmpty()) {
                button = box->buttons().first();
            }
            if (button) {
                button->click();
            } else {
                box->close();
            }
            return;
        }
        if (qobject_cast<MessageDialog*>(dialog)) {
            messages << ModalDriver::textOf(dialog);
            static_cast<QDialog*>(dialog)->accept();
            return;
        }
        if (auto* tooFewTasks = qobject_cast<TooFewTasksMessage*>(dialog)) {
            messages << widget<QLabel>(*tooFewTasks, "messageText").text();
            widget<QPushButton>(*tooFewTasks, "okButton").click();
            return;
        }
        if (auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"))) {
            password->clear();
            press(dialog, "okButton");
            return;
        }
        const QString name = dialog->objectName();
        const int times = ++shown_[name];
        if (name == QStringLiteral("testNameDialog") ||
            name == QStringLiteral("studentNameDialog")) {
            dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->setText(typedName);
            press(dialog, "okButton");
        } else if (name == QStringLiteral("settingsDialog")) {
            if (times == 1) {
                const char* fields[] = {"questionCountField", "excellentField", "goodField",
                                        "satisfactoryField", "unsatisfactoryField"};
                const char* entries[] = {"3", "3-3", "2-2", "1-1", "0-0"};
                for (int i = 0; i < 5; ++i) {
                    dialog->findChild<QLineEdit*>(QString::fromLatin1(fields[i]))
                        ->setText(QString::fromLatin1(entries[i]));
                }
            }
            press(dialog, times == 1 ? "okButton" : "exitButton");
            // Refused entries keep the dialog open with them: the teacher leaves.
            if (dialog->isVisible()) {
                press(dialog, "exitButton");
            }
        } else if (name == QStringLiteral("generatorDialog")) {
            if (times == 1) {
                dialog->findChild<QLineEdit*>(QStringLiteral("variantsField"))
                    ->setText(QStringLiteral("1"));
                dialog->findChild<QLineEdit*>(QStringLiteral("tasksField"))
                    ->setText(QStringLiteral("1"));
            }
            press(dialog, times == 1 ? "okButton" : "cancelButton");
        } else if (name == QStringLiteral("statisticsWindow")) {
            press(dialog, "computeButton");
            press(dialog, "orderButton");
            press(dialog, "exitButton");
        } else if (name == QStringLiteral("journalWindow")) {
            press(dialog, "exitButton");  // the journal's Выход
        } else {
            otherDialogs << name;
            static_cast<QDialog*>(dialog)->reject();
        }
    }

private:
    // Does nothing if the dialog has no button of that name.
    static void press(QWidget* dialog, const char* name) {
        if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            button->click();
        }
    }

    QMap<QString, int> shown_;
};

// The student answers every question with the first choice, then pages through the review.
void sitTest(TestingWindow& window) {
    // The limit of 40 steps is far above the three questions of the folder; it only stops a test
    // whose next button never becomes disabled.
    for (int step = 0; step < 40; ++step) {
        auto* next = window.findChild<QPushButton*>(QStringLiteral("nextButton"));
        auto* radio = window.findChild<QRadioButton*>(QStringLiteral("answerRadio1"));
        auto* check = window.findChild<QCheckBox*>(QStringLiteral("answerCheckBox1"));
        // Only the kind of choice shown for the current question is visible, so one of the two
        // branches applies. If neither can be clicked, the loop still goes on to the next button.
        if (radio->isVisible() && radio->isEnabled()) {
            radio->click();
        } else if (check->isVisible() && check->isEnabled()) {
            check->click();
        }
        if (!next->isEnabled()) {
            break;
        }
        next->click();
    }
    auto* review = window.findChild<QPushButton*>(QStringLiteral("correctAnswersButton"));
    // The review pages end when the button is disabled; the same limit of 40 keeps this loop
    // finite.
    for (int page = 0; page < 40 && review->isEnabled(); ++page) {
        review->click();
    }
}

// Lets the messages that do not wait for their OK (a missing question picture) be read too.
// Waits, within a bound a loaded machine does not reach, until no message is left open.
bool settle() {
    return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000);
}

// Carries out one action the way a user would, through the main window's buttons. Dialogs opened
// on the way are answered by Teacher; only the testing and topics windows are operated directly
// from here.
void perform(RunningProgram& program, Action action) {
    Forms& forms = program.forms();
    switch (action) {
        case Action::Start:
            return;
        case Action::Correct:
            program.click(Button::Correct);
            return;
        case Action::Testing: {
            program.click(Button::Testing);
            TestingWindow* window = forms.testing;
            // Nothing is pressed if the window has no start button. sitTest copes with a test that
            // did not begin, as it clicks only visible, enabled choices and stops at a disabled
            // next button.
            if (auto* begin = window->findChild<QPushButton*>(QStringLiteral("startButton"))) {
                begin->click();
            }
            sitTest(*window);
            return;
        }
        case Action::Topics: {
            program.click(Button::Topics);
            QWidget* topics = forms.topics;
            auto* list = topics->findChild<QListWidget*>(QStringLiteral("topicList"));
            // A damaged topic file may leave the list empty; choosing is then tried without a
            // selection, which must also end without a crash.
            if (list->count() > 0) {
                list->setCurrentRow(0);
            }
            topics->findChild<QPushButton*>(QStringLiteral("chooseButton"))->click();
            topics->findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
            return;
        }
        case Action::Settings:
            program.click(Button::Settings);
            return;
        case Action::Generator:
            program.click(Button::Generator);
            return;
        case Action::Statistics:
            program.click(Button::Statistics);
            return;
        case Action::Journal:
            program.click(Button::Journal);
            return;
        case Action::About:
            program.click(Button::About);
            return;
    }
}

}  // namespace

// QFETCH and addColumn need both enums as meta types. The macro has to stand outside any namespace
// and before the first use of the type in a column.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Action)

class DamagedFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsOnDamagedFileReportAndKeepOtherFiles_data();
    void actionsOnDamagedFileReportAndKeepOtherFiles();
    void badTypedTextTravelsTheWholeRoad_data();
    void badTypedTextTravelsTheWholeRoad();
};

void DamagedFilesTest::actionsOnDamagedFileReportAndKeepOtherFiles_data() {
    QTest::addColumn<int>("file");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<Action>("action");
    const Damage damages[] = {Damage::Missing,
                              Damage::Empty,
                              Damage::Truncated,
                              Damage::RandomBytes,
                              Damage::LengthsAboveMaximum,
                              Damage::Directory};
    // Crosses every file with the six kinds of damage and the file's own readers. The table lists
    // 26 pairs of file and reader, which gives 156 rows with names such as "danye.dat missing,
    // start".
    for (std::size_t f = 0; f < kFiles.size(); ++f) {
        for (Damage kind : damages) {
            for (Action action : kFiles[f].readers) {
                QTest::addRow("%s %s, %s", kFiles[f].name, damageName(kind), actionName(action))
                    << int(f) << kind << action;
            }
        }
    }
}

void DamagedFilesTest::actionsOnDamagedFileReportAndKeepOtherFiles() {
    QFETCH(int, file);
    QFETCH(Damage, damage);
    QFETCH(Action, action);
    const DataFile& damaged = kFiles[static_cast<std::size_t>(file)];
    TempWork work;
    writeHealthyFolder(work);
    ::damage(work, damaged, damage);
    const QMap<QString, QByteArray> before = snapshot(work);

    Teacher teacher;
    ModalDriver driver;
    for (int i = 0; i < 60; ++i) {
        driver.then([&teacher](QWidget* dialog) { teacher.answer(dialog); });
    }
    SeededRandom random;
    RunningProgram program(work);
    Services services{program.fakes.tone, random, program.fakes.calendar,
                      program.fakes.wordLauncher};
    program.start(services);
    perform(program, action);
    QVERIFY(settle());

    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY2(teacher.otherDialogs.isEmpty(), qPrintable(teacher.otherDialogs.join(u',')));
    for (const QString& message : teacher.messages) {
        QVERIFY2(!message.trimmed().isEmpty(), "an empty message box");
    }
    if (damage == Damage::Missing || damage == Damage::Directory) {
        QVERIFY2(!teacher.messages.isEmpty(), "a missing file went unreported");
    }
    const QMap<QString, QByteArray> after = snapshot(work);
    const QStringList written = writtenBy(action);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!written.contains(it.key())) {
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" changed")));
        }
    }
    qInfo().noquote() << "messages:" << teacher.messages.join(QStringLiteral(" | "));
}

void DamagedFilesTest::badTypedTextTravelsTheWholeRoad_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");  // the text as it reads back from a 255-character field
    // Each letter takes one byte in CP1251, so 300 letters are cut to exactly 255.
    const QString longText = QString(300, QChar(u'Ж'));
    QTest::addRow("over-long") << longText << longText.left(255);
    // Each character that cannot be encoded becomes one question mark. The emoji is two UTF-16
    // units but still gives a single mark, so the text shrinks to six characters.
    const QString foreign = QStringLiteral("漢字 😀 ✓");
    QTest::addRow("outside CP1251") << foreign << QStringLiteral("?? ? ?");
    // Shows that encoding comes before the cut: 200 letters and 100 emoji make 300 bytes, of which
    // 255 remain, that is 200 letters and 55 marks. Cutting the UTF-16 text first would leave 27
    // emoji and half of another.
    const QString longForeign = QString(200, QChar(u'Ж')) + QStringLiteral("😀").repeated(100);
    QTest::addRow("long, outside CP1251 past the cut")
        << longForeign << (QString(200, QChar(u'Ж')) + QString(55, QLatin1Char('?')));
}

// A question, its answers, the test name and the student's name that are too long or hold
// characters CP1251 does not have: saved, named, sat and journalled without a crash, each
// record whole, the texts cut to their fields.
void DamagedFilesTest::badTypedTextTravelsTheWholeRoad() {
    QFETCH(QString, text);
    QFETCH(QString, stored);
    TempWork work;
    writeHealthyFolder(work);
    Teacher teacher;
    teacher.typedName = text;
    ModalDriver driver;
    for (int i = 0; i < 60; ++i) {
        driver.then([&teacher](QWidget* dialog) { teacher.answer(dialog); });
    }
    SeededRandom random;
    RunningProgram program(work);
    Services services{program.fakes.tone, random, program.fakes.calendar,
                      program.fakes.wordLauncher};
    program.start(services);

    program.click(Button::Create);
    QStringList lines;
    for (int n = 1; n <= 3; ++n) {
        lines << text << text << text << text << text << QStringLiteral("1") << text;
    }
    program.testText().setPlainText(lines.join(QLatin1Char('\n')));
    program.click(Button::Save);
    perform(program, Action::Testing);
    perform(program, Action::Journal);
    perform(program, Action::Statistics);
    QVERIFY(settle());

    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY2(teacher.otherDialogs.isEmpty(), qPrintable(teacher.otherDialogs.join(u',')));
    for (const QString& message : teacher.messages) {
        QVERIFY2(!message.trimmed().isEmpty(), "an empty message box");
    }
    const std::vector<QuestionRecord> bank =
        question_bank::readQuestions(question_bank::bankPath(work.folder));
    QCOMPARE(bank.size(), std::size_t(3));
    QCOMPARE(cp1251::decode(bank.front().question), stored);
    QCOMPARE(cp1251::decode(bank.front().answer4), stored);
    QCOMPARE(program.main().windowTitle(), stored);
    const std::vector<JournalRecord> journal = results_files::readJournal(work.folder);
    QCOMPARE(journal.size(), std::size_t(3));
    QCOMPARE(cp1251::decode(journal.back().studentName), stored.left(50));
    const std::pair<const char*, int> records[] = {
        {"danye.dat", 1316}, {"dannye2.dat", 1316}, {"temy.dat", 516}, {"statistika2.dat", 284}};
    for (const auto& [name, size] : records) {
        const QByteArray bytes = work.bytes(QString::fromLatin1(name));
        QVERIFY2(!bytes.isEmpty() && bytes.size() % size == 0, name);
    }
    qInfo().noquote() << "messages:" << teacher.messages.join(QStringLiteral(" | "));
}

QTEST_MAIN(DamagedFilesTest)
#include "tst_damaged_files.moc"
