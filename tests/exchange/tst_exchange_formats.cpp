// SPDX-License-Identifier: GPL-3.0-or-later
// Aiken and GIFT files into test text and bank records out to them.

#include <QtTest>

#include "bank/question_record.h"
#include "bank/test_text.h"
#include "core/cp1251.h"
#include "exchange/test_exchange.h"
#include "work_fixture.h"

namespace {

// The seven lines of an imported question.
QStringList block(const QString& text, const QString& a1, const QString& a2, const QString& a3,
                  const QString& a4, const QString& code) {
    // The last line is fixed to n because neither format brings a picture along. The code is a
    // string of answer numbers, such as 13 for answers 1 and 3. Blocks joined with + give the
    // lines of several questions.
    return {text, a1, a2, a3, a4, code, QStringLiteral("n")};
}

// The seven lines of an imported question of two to four answers: the missing ones as "---".
QStringList block(const QString& text, QStringList answers, const QString& code) {
    while (answers.size() < 4) {
        answers.append(QStringLiteral("---"));
    }
    return block(text, answers.at(0), answers.at(1), answers.at(2), answers.at(3), code);
}

// "2: reason" for each refused question.
QStringList refusals(const ImportOutcome& outcome) {
    QStringList list;
    for (const Refusal& refusal : outcome.refused) {
        // The number goes in first and the reason last, so a percent sign inside a reason is not
        // taken for a place marker by a later arg().
        list.append(QStringLiteral("%1: %2").arg(refusal.question).arg(refusal.reason));
    }
    return list;
}

// Each expected "N: fragment" matches the refusal at its place: the same number, the fragment
// inside the reason.
void compareRefusals(const ImportOutcome& outcome, const QStringList& expected) {
    const QStringList actual = refusals(outcome);
    // The sizes must be equal before the loop, which reads both lists by the same index. A failed
    // QCOMPARE returns from this function, so the loop is not entered then.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // The split is at the first colon only: "2: ответ 3: есть символы" gives the number "2:"
        // and the fragment "ответ 3: есть символы". Keeping the colon on the number stops 1 from
        // matching 12.
        const QString number = expected.at(i).section(u':', 0, 0) + u':';
        const QString fragment = expected.at(i).section(u':', 1).trimmed();
        QVERIFY2(actual.at(i).startsWith(number) && actual.at(i).contains(fragment),
                 qPrintable(actual.at(i) + QStringLiteral("  (expected ") + expected.at(i) + u')'));
    }
}

// The answers list must hold at least four entries, as at(3) is read. Texts are encoded to
// Windows-1251, the form in which the record keeps them, while the picture name is passed on as
// given. In the code the digits name the right answers: 134 is answers 1, 3 and 4, and 0 is none.
QuestionRecord record(const QString& text, const QStringList& answers, std::int32_t code,
                      const std::string& picture = "n") {
    QuestionRecord r;
    r.question = cp1251::encode(text);
    r.answer1 = cp1251::encode(answers.at(0));
    r.answer2 = cp1251::encode(answers.at(1));
    r.answer3 = cp1251::encode(answers.at(2));
    r.answer4 = cp1251::encode(answers.at(3));
    r.answerCode = code;
    r.pictureName = picture;
    return r;
}

// The text field's lines for these records, as correcting the test shows them, with the
// picture lines that cannot travel as "n".
QStringList fieldLinesOf(const std::vector<QuestionRecord>& records) {
    TempWork work;
    // The records go through a real bank in a temporary folder and come back by test_text::load,
    // so the expected lines rest on the loader and not on a second description of the block layout
    // in this test.
    work.writeQuestions(records);
    QStringList lines = test_text::load(work.folder);
    // Starts at the last line of the first block and steps by whole blocks: with seven lines each,
    // that is 6, 13, 20 and so on.
    for (qsizetype i = test_text::kBlockLines - 1; i < lines.size(); i += test_text::kBlockLines) {
        lines[i] = QStringLiteral("n");
    }
    return lines;
}

// Imported lines are a text the main window saves as they are: no faulty block, no line cut or
// changed on its way into the records.
void verifySavesUnchanged(const QStringList& lines) {
    // Rows in which all questions are refused give no lines, so there is no test to save.
    if (lines.isEmpty()) {
        return;
    }
    TempWork work;
    const test_text::SaveOutcome saved = test_text::save(work.folder, lines);
    QVERIFY(saved.saved());
    // Both checks are needed: alteredLines is what the save itself reports as changed, and the
    // reload below compares what really reached the bank.
    QCOMPARE(saved.alteredLines, std::vector<int>{});
    QCOMPARE(test_text::load(work.folder), lines);
}

// Uses both "A." and "B)" as answer marks. It ends with a newline and no blank line, so the rows
// below can put it directly before or after other questions, and its ANSWER line alone has to end
// the question. Answer B gives code 2.
const QString kAikenSample = QStringLiteral(
    "Сколько будет 2 + 2?\n"
    "A. 3\n"
    "B) 4\n"
    "C. 5\n"
    "D. 22\n"
    "ANSWER: B\n");
// The same question as in kAikenSample, but with the right answer first, so it imports as 4, 3, 5,
// 22 with code 1. A mix-up of the formats therefore shows in the lines. The opening comment line
// must not reach the question text.
const QString kGiftSample = QStringLiteral(
    "// из курса\n"
    "Сколько будет 2 + 2? {=4 ~3 ~5 ~22}\n");

}  // namespace

class ExchangeFormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aikenImport_data();
    void aikenImport();
    void giftImport_data();
    void giftImport();
    void giftImportAsMoodleReadsIt_data();
    void giftImportAsMoodleReadsIt();
    void fileEncodingAndFormat_data();
    void fileEncodingAndFormat();
    void importMessageListsEveryRefusal();
    void exportThenImportGivesTheSameBlocks_data();
    void exportThenImportGivesTheSameBlocks();
    void exportWritesTheFormatsAsMoodleReadsThem();
    void exportWritesTheAnswersThatAreThere_data();
    void exportWritesTheAnswersThatAreThere();
    void exportRefusesQuestionsTheFormatCannotCarry_data();
    void exportRefusesQuestionsTheFormatCannotCarry();
    void appendKeepsTheBlocksInPlace();
};

void ExchangeFormatsTest::aikenImport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("refused");

    QTest::addRow("good questions, both answer marks, a heading line left out and named")
        << kAikenSample + QStringLiteral(
                              "\n\nГеография\nСтолица России?\nA. Москва\nB. Казань\nC. Омск\n"
                              "D. Тверь\nanswer:a\n")
        << block(QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("3"), QStringLiteral("4"),
                 QStringLiteral("5"), QStringLiteral("22"), QStringLiteral("2")) +
               block(QStringLiteral("Столица России?"), QStringLiteral("Москва"),
                     QStringLiteral("Казань"), QStringLiteral("Омск"), QStringLiteral("Тверь"),
                     QStringLiteral("1"))
        << QStringList{QStringLiteral("2: строка «География» без ответов и строки ANSWER")};
    QTest::addRow("two to four answers come in their order; one or five are refused")
        << QStringLiteral(
               "Три?\nA. a\nB. b\nC. c\nANSWER: C\n"
               "Пять?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: E\n"
               "Один?\nA. a\nANSWER: A\n"
               "Земля круглая?\nA. Да\nB. Нет\nANSWER: B\n")
        << block(QStringLiteral("Три?"),
                 {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                 QStringLiteral("3")) +
               block(QStringLiteral("Земля круглая?"),
                     {QStringLiteral("Да"), QStringLiteral("Нет")}, QStringLiteral("2"))
        << QStringList{QStringLiteral("2: ответов 5, а можно не больше 4"),
                       QStringLiteral("3: ответов 1, а нужно не меньше 2")};
    QTest::addRow("answer lines without a blank; a text Moodle reads as an answer line")
        << QStringLiteral(
               "Capital of France?\nA)Paris\nB.London\nC) Rome\nANSWER: A\n"
               "U.S. capital?\nA. Washington\nB. Boston\nANSWER: A\n")
        << block(QStringLiteral("Capital of France?"),
                 {QStringLiteral("Paris"), QStringLiteral("London"), QStringLiteral("Rome")},
                 QStringLiteral("1"))
        << QStringList{QStringLiteral("2: нет текста вопроса")};
    QTest::addRow("no ANSWER line, before the next question and at the end")
        << QStringLiteral("Первый?\nA. a\nB. b\nC. c\nD. d\n") + kAikenSample +
               QStringLiteral("Последний?\nA. a\nB. b\nC. c\nD. d\n")
        << block(QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("3"), QStringLiteral("4"),
                 QStringLiteral("5"), QStringLiteral("22"), QStringLiteral("2"))
        << QStringList{QStringLiteral("1: нет строки ANSWER"),
                       QStringLiteral("3: нет строки ANSWER")};
    QTest::addRow("ANSWER letters that name no single answer")
        << QStringLiteral(
               "Q1\nA. a\nB. b\nC. c\nD. d\nANSWER: E\n"
               "Q2\nA. a\nB. b\nC. c\nD. d\nANSWER: AC\n"
               "Q3\nA. a\nB. b\nC. c\nD. d\nANSWER:\n")
        << QStringList()
        << QStringList{QStringLiteral("1: буква E"), QStringLiteral("2: одна буква"),
                       QStringLiteral("3: нет буквы")};
    const QString longest(255, u'ж');
    QTest::addRow("texts the record cannot hold; 255 characters still fit")
        << QStringLiteral(
               "%1ж\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n"
               "Сумма?\nA. a\nB. b\nC. ∑\nD. d\nANSWER: A\n"
               "Пусто?\nA. a\nB.\nC. c\nD. d\nANSWER: A\n"
               "Прочерк?\nA. a\nB. ---\nANSWER: A\n"
               "%1\nA. a\nB. b\nC. c\nD. d\nANSWER: D\n")
               .arg(longest)
        << block(longest, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                 QStringLiteral("d"), QStringLiteral("4"))
        << QStringList{QStringLiteral("1: текст вопроса длиннее 255"),
                       QStringLiteral("2: ответ 3: есть символы, которых нет"),
                       QStringLiteral("3: ответ B пустой"),
                       QStringLiteral("4: ответ 2 «---» в тексте теста означает, что ответа нет")};
}

void ExchangeFormatsTest::aikenImport() {
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, refused);

    const ImportOutcome outcome = test_exchange::importText(file, ExchangeFormat::Aiken);
    QCOMPARE(outcome.lines, lines);
    // Equal lines are not enough: they must also pass through the bank's own save and load, which
    // would bring out a text too long for a record or a character it cannot hold.
    verifySavesUnchanged(outcome.lines);
    compareRefusals(outcome, refused);
    // No question may vanish silently: what was found is either imported or listed as refused.
    // With two imported and two refused, found must be 4.
    QCOMPARE(outcome.found, outcome.imported() + int(outcome.refused.size()));
}

void ExchangeFormatsTest::giftImport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("refused");

    QTest::addRow("comments, category, title and feedback skipped")
        << QStringLiteral(
               "// комментарий\n$CATEGORY: $course$/top/Физика\n\n"
               "::Q1:: Единица силы? {\n"
               "  =ньютон#Верно!\n"
               "  ~джоуль#Нет\n"
               "  // и это комментарий\n"
               "  ~ватт\n"
               "  ~паскаль\n"
               "####Общий отзыв = ~ для всех\n"
               "}\n")
        << block(QStringLiteral("Единица силы?"), QStringLiteral("ньютон"),
                 QStringLiteral("джоуль"), QStringLiteral("ватт"), QStringLiteral("паскаль"),
                 QStringLiteral("1"))
        << QStringList();
    QTest::addRow("several right answers by positive weights")
        << QStringLiteral(
               "Простые числа? {~%50%2 ~%-100%4 ~ %50%3 ~%0%9}\n\n"
               "Один вес? {~%100%да ~нет ~%-50%может ~%0%никогда}\n")
        << block(QStringLiteral("Простые числа?"), QStringLiteral("2"), QStringLiteral("4"),
                 QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("13")) +
               block(QStringLiteral("Один вес?"), QStringLiteral("да"), QStringLiteral("нет"),
                     QStringLiteral("может"), QStringLiteral("никогда"), QStringLiteral("1"))
        << QStringList();
    QTest::addRow("escapes") << QStringLiteral(
                                    R"(Что значит a\=b\: \{x\} \~y \#z \\? {=равно ~не\=равно )"
                                    R"(~тильда\~ ~решётка\#}
)")
                             << block(QStringLiteral(R"(Что значит a=b: {x} ~y #z \?)"),
                                      QStringLiteral("равно"), QStringLiteral("не=равно"),
                                      QStringLiteral("тильда~"), QStringLiteral("решётка#"),
                                      QStringLiteral("1"))
                             << QStringList();
    QTest::addRow("a gap for the answer, a blank line among the answers")
        << QStringLiteral(
               "Пушкин родился в {=1799 ~1800 ~1812 ~1837} году.\n\n"
               "Пустая строка {\n=a\n\n~b\n~c\n~d\n}\n")
        << block(QStringLiteral("Пушкин родился в _____ году."), QStringLiteral("1799"),
                 QStringLiteral("1800"), QStringLiteral("1812"), QStringLiteral("1837"),
                 QStringLiteral("1")) +
               block(QStringLiteral("Пустая строка"), QStringLiteral("a"), QStringLiteral("b"),
                     QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("1"))
        << QStringList();
    QTest::addRow("HTML as Moodle exports it")
        << QStringLiteral(
               "::Q::[html]<p>Что больше\\: 2 &lt; 3 &amp;&#160;4?</p>{\n"
               "\t=<p>да</p>\n\t~нет\n\t~[plain]<b>\n\t~поровну\n}\n")
        << block(QStringLiteral("Что больше: 2 < 3 & 4?"), QStringLiteral("да"),
                 QStringLiteral("нет"), QStringLiteral("<b>"), QStringLiteral("поровну"),
                 QStringLiteral("1"))
        << QStringList();
    QTest::addRow("questions of other kinds")
        << QStringLiteral(
               "Эссе {}\n\nСтолица? {=Москва =москва}\n\n"
               "Пары {=a -> 1 =b -> 2 =c -> 3}\n\nЧисло {#3:1}\n\nПросто текст.\n\n") +
               kGiftSample
        << block(QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("4"), QStringLiteral("3"),
                 QStringLiteral("5"), QStringLiteral("22"), QStringLiteral("1"))
        << QStringList{QStringLiteral("1: (эссе)"), QStringLiteral("2: (короткий ответ)"),
                       QStringLiteral("3: (соответствие)"), QStringLiteral("4: (числовой ответ)"),
                       QStringLiteral("5: нет ответов в скобках")};
    QTest::addRow("broken choices")
        << QStringLiteral(
               "Пять {=a ~b ~c ~d ~e}\n\nНи одного верного {~a ~b ~c ~d}\n\n"
               "Один {=a}\n\nПустой {=a ~}\n\nНезакрытое {=a ~b ~c ~d\n")
        << QStringList()
        << QStringList{QStringLiteral("1: ответов 5, а можно не больше 4"),
                       QStringLiteral("2: нет верного ответа"),
                       QStringLiteral("3: (короткий ответ)"), QStringLiteral("4: ответ 2 пустой"),
                       QStringLiteral("5: нет закрывающей скобки")};
}

void ExchangeFormatsTest::giftImport() {
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, refused);

    const ImportOutcome outcome = test_exchange::importText(file, ExchangeFormat::Gift);
    QCOMPARE(outcome.lines, lines);
    verifySavesUnchanged(outcome.lines);
    compareRefusals(outcome, refused);
    QVERIFY(outcome.leftOut.empty());
}

void ExchangeFormatsTest::giftImportAsMoodleReadsIt_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("leftOut");

    QTest::addRow("partial credit beside an = answer earns no right answer")
        << QStringLiteral(
               "::Родной город:: Где родился автор? {\n"
               "\t~Москва#Нет\n\t~%50%Калуга#Почти: область\n\t~%50%Тула#Почти\n"
               "\t=Алексин#Верно\n}\n")
        << block(QStringLiteral("Где родился автор?"), QStringLiteral("Москва"),
                 QStringLiteral("Калуга"), QStringLiteral("Тула"), QStringLiteral("Алексин"),
                 QStringLiteral("4"))
        << QStringList() << QStringList();
    QTest::addRow("two = answers: the first is right, the other is left out and named")
        << QStringLiteral(
               "Столица Франции? {=Paris =Париж ~Rome ~Oslo}\n\n"
               "Полный вес? {~a ~%100%b =c ~d}\n")
        << block(QStringLiteral("Столица Франции?"),
                 {QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Oslo")},
                 QStringLiteral("1")) +
               block(QStringLiteral("Полный вес?"),
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")},
                     QStringLiteral("2"))
        << QStringList()
        << QStringList{QStringLiteral("1: верным взят ответ «Paris», не импортированы другие "
                                      "верные ответы: «Париж»"),
                       QStringLiteral("2: верным взят ответ «b», не импортированы другие "
                                      "верные ответы: «c»")};
    QTest::addRow("many = answers: the message names the first few, each by its start")
        << (QStringLiteral("Много? {=") + QString(70, u'x') +
            QStringLiteral(" =b1 =b2 =b3 =b4 =b5 =b6 =b7 ~c}\n"))
        << block(QStringLiteral("Много?"), {QString(70, u'x'), QStringLiteral("c")},
                 QStringLiteral("1"))
        << QStringList()
        << QStringList{QStringLiteral("1: верным взят ответ «") + QString(60, u'x') +
                       QStringLiteral("…», не импортированы другие верные ответы: «b1», «b2», "
                                      "«b3», «b4», «b5», и ещё 2")};
    QTest::addRow("true/false in every spelling")
        << QStringLiteral(
               "Земля круглая {T}\n\nСолнце — планета {FALSE#Это звезда}\n\n"
               "::t:: Вода мокрая {TRUE}\n\nЛуна — звезда {F}\n")
        << block(QStringLiteral("Земля круглая"),
                 {QStringLiteral("Верно"), QStringLiteral("Неверно")}, QStringLiteral("1")) +
               block(QStringLiteral("Солнце — планета"),
                     {QStringLiteral("Верно"), QStringLiteral("Неверно")}, QStringLiteral("2")) +
               block(QStringLiteral("Вода мокрая"),
                     {QStringLiteral("Верно"), QStringLiteral("Неверно")}, QStringLiteral("1")) +
               block(QStringLiteral("Луна — звезда"),
                     {QStringLiteral("Верно"), QStringLiteral("Неверно")}, QStringLiteral("2"))
        << QStringList() << QStringList();
    QTest::addRow("two and three answers; weights without = that make a whole or not")
        << QStringLiteral(
               "Да или нет? {=да ~нет}\n\n"
               "Чётные? {~%50%2 ~%50%4 ~%-100%5}\n\n"
               "Треть каждому {~%33.33333%a ~%33.33333%b ~%33.33333%c ~%-100%d}\n\n"
               "Не хватает {~%50%a ~%25%b ~c ~d}\n\n"
               "Перебор {~%50%a ~%75%b ~c}\n\n"
               "Два полных веса без = {~%100%a ~%100%b ~c}\n")
        << block(QStringLiteral("Да или нет?"), {QStringLiteral("да"), QStringLiteral("нет")},
                 QStringLiteral("1")) +
               block(QStringLiteral("Чётные?"),
                     {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")},
                     QStringLiteral("12")) +
               block(QStringLiteral("Треть каждому"), QStringLiteral("a"), QStringLiteral("b"),
                     QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("123"))
        << QStringList{QStringLiteral("4: веса ответов дают в сумме 75 %, а нужно 100 %"),
                       QStringLiteral("5: веса ответов дают в сумме 125 %, а нужно 100 %"),
                       QStringLiteral("6: веса ответов дают в сумме 200 %, а нужно 100 %")}
        << QStringList();
    QTest::addRow(
        "a percent sign after = is text; after ~ only what Moodle takes for a weight is one")
        << QStringLiteral("Формат? {=%100%%d ~%0%%s ~%5,5%x ~%x}\n")
        << block(QStringLiteral("Формат?"), QStringLiteral("%100%%d"), QStringLiteral("%s"),
                 QStringLiteral("%5,5%x"), QStringLiteral("%x"), QStringLiteral("1"))
        << QStringList() << QStringList();
}

void ExchangeFormatsTest::giftImportAsMoodleReadsIt() {
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, leftOut);

    const ImportOutcome outcome = test_exchange::importText(file, ExchangeFormat::Gift);
    QCOMPARE(outcome.lines, lines);
    verifySavesUnchanged(outcome.lines);
    compareRefusals(outcome, refused);
    ImportOutcome notes;
    notes.refused = outcome.leftOut;
    compareRefusals(notes, leftOut);
}

// The lines column differs between the formats in the order of the answers and in the code, so a
// file taken for the wrong format cannot pass by chance.
void ExchangeFormatsTest::fileEncodingAndFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QStringList>("lines");

    const QStringList aikenLines =
        block(QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("3"), QStringLiteral("4"),
              QStringLiteral("5"), QStringLiteral("22"), QStringLiteral("2"));
    const QStringList giftLines =
        block(QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("4"), QStringLiteral("3"),
              QStringLiteral("5"), QStringLiteral("22"), QStringLiteral("1"));
    QString crlf = kAikenSample;
    crlf.replace(u'\n', QStringLiteral("\r\n"));

    QTest::addRow("UTF-8") << "test.txt" << kAikenSample.toUtf8() << ExchangeFormat::Aiken
                           << aikenLines;
    // A byte order mark left in the decoded text would stand before the first question, and a
    // stray CR at the end of its lines; comparing whole lines catches both.
    QTest::addRow("UTF-8 with BOM, CR LF")
        << "test.txt" << QByteArray("\xEF\xBB\xBF") + crlf.toUtf8() << ExchangeFormat::Aiken
        << aikenLines;
    // Nothing in the bytes names the encoding. The same text must come out as from the UTF-8 row,
    // so the decoder has to tell the two apart from the contents.
    QTest::addRow("Windows-1251") << "test.txt"
                                  << QByteArray::fromStdString(cp1251::encode(kAikenSample))
                                  << ExchangeFormat::Aiken << aikenLines;
    QTest::addRow("GIFT in Windows-1251 as .gift")
        << "test.gift" << QByteArray::fromStdString(cp1251::encode(kGiftSample))
        << ExchangeFormat::Gift << giftLines;
    // The suffix is the same as in the Aiken rows, so here the contents decide the format.
    QTest::addRow("GIFT saved by Moodle as .txt")
        << "moodle.txt" << kGiftSample.toUtf8() << ExchangeFormat::Gift << giftLines;
}

void ExchangeFormatsTest::fileEncodingAndFormat() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(ExchangeFormat, format);
    QFETCH(QStringList, lines);

    // The bytes are decoded first because formatOfFile looks at the text as well as at the name,
    // and importText takes text and not bytes.
    const QString text = test_exchange::textOfFile(bytes);
    QCOMPARE(test_exchange::formatOfFile(name, text), format);
    QCOMPARE(test_exchange::importText(text, format).lines, lines);
}

void ExchangeFormatsTest::importMessageListsEveryRefusal() {
    const ImportOutcome some = test_exchange::importText(
        kGiftSample + QStringLiteral("\nПять {=a ~b ~c ~d ~e}\n\nЭссе {}\n\n"
                                     "Столица? {=Paris =Париж ~Rome}\n"),
        ExchangeFormat::Gift);
    QCOMPARE(test_exchange::importMessage(some, ExchangeFormat::Gift),
             QStringLiteral("Импортировано вопросов: 2 из 4.\n"
                            "Не импортированы:\n"
                            "вопрос 2 — ответов 5, а можно не больше 4;\n"
                            "вопрос 3 — не вопрос с выбором ответа (эссе).\n"
                            "Импортированы не полностью:\n"
                            "вопрос 4 — верным взят ответ «Paris», не импортированы другие "
                            "верные ответы: «Париж»."));

    const ImportOutcome onlyLeftOut = test_exchange::importText(
        QStringLiteral("Столица? {=Paris =Париж ~Rome}\n"), ExchangeFormat::Gift);
    QVERIFY(test_exchange::importMessage(onlyLeftOut, ExchangeFormat::Gift)
                .startsWith(QStringLiteral("Импортировано вопросов: 1 из 1.\n"
                                           "Импортированы не полностью:\nвопрос 1 — ")));

    const ImportOutcome none =
        test_exchange::importText(QStringLiteral("Пять {=a ~b ~c ~d ~e}\n"), ExchangeFormat::Gift);
    QVERIFY(test_exchange::importMessage(none, ExchangeFormat::Gift)
                .startsWith(QStringLiteral("Ни один вопрос не импортирован")));

    const ImportOutcome empty =
        test_exchange::importText(QStringLiteral("// только комментарий\n"), ExchangeFormat::Gift);
    QCOMPARE(empty.found, 0);
    QVERIFY(test_exchange::importMessage(empty, ExchangeFormat::Gift).contains(u"GIFT"));

    const ImportOutcome all = test_exchange::importText(kAikenSample, ExchangeFormat::Aiken);
    QCOMPARE(test_exchange::importMessage(all, ExchangeFormat::Aiken), QString());
}

// The second record in both rows has a picture, as the test expects exactly question 2 in
// picturesLeft; a new row has to keep to that. The records must also be ones the format can carry,
// or the export is refused before the comparison.
void ExchangeFormatsTest::exportThenImportGivesTheSameBlocks_data() {
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<std::vector<QuestionRecord>>("records");

    const QStringList plain{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("22")};
    const QString longest(255, u'ё');
    // The texts look like Aiken's own marks but must come back as plain words. An answer "ANSWER:
    // C" is written after its letter, as "B. ANSWER: C", so the line is not an ANSWER line. The
    // two spaces in "a  b" must not shrink to one.
    QTest::addRow("Aiken") << ExchangeFormat::Aiken
                           << std::vector<QuestionRecord>{
                                  record(QStringLiteral("Сколько будет 2 + 2?"), plain, 2),
                                  record(QStringLiteral("Что такое ANSWER: B?"),
                                         {QStringLiteral("A. буква"), QStringLiteral("ANSWER: C"),
                                          QStringLiteral("{=x}"), QStringLiteral("a  b")},
                                         4, "brusok.bmp"),
                                  record(longest, plain, 1),
                                  record(QStringLiteral("Третий"), plain, 3)};
    // Each text holds something GIFT would take for its own: "%50%" as a weight, "->" as a pair,
    // "::" as a title, "//" as a comment, "$CATEGORY:" as a command, "[html]" as a text format. In
    // the raw literal \h and \n are a backslash and a letter. Codes 134 and 1234 try three and
    // four right answers.
    QTest::addRow("GIFT") << ExchangeFormat::Gift
                          << std::vector<QuestionRecord>{
                                 record(QStringLiteral("Сколько будет 2 + 2?"), plain, 2),
                                 record(QStringLiteral("Простые числа"),
                                        {QStringLiteral("2"), QStringLiteral("4"),
                                         QStringLiteral("3"), QStringLiteral("9")},
                                        13, "brusok.bmp"),
                                 record(QStringLiteral(R"(Знаки a~b=c#d{e}f:g\h\n)"),
                                        {QStringLiteral("%50% скидка"), QStringLiteral("%x"),
                                         QStringLiteral("-> 1"), QStringLiteral("::нет::")},
                                        134),
                                 record(
                                     QStringLiteral("// не комментарий"),
                                     {QStringLiteral("[html]<b>"), QStringLiteral("$CATEGORY: x"),
                                      QStringLiteral("####"), QStringLiteral("ответ")},
                                     1234),
                                 record(QStringLiteral("[plain] как есть"), plain, 4),
                                 record(QStringLiteral("$CATEGORY: вопрос"), plain, 1),
                                 record(longest, plain, 3)};
}

void ExchangeFormatsTest::exportThenImportGivesTheSameBlocks() {
    QFETCH(ExchangeFormat, format);
    QFETCH(std::vector<QuestionRecord>, records);

    const test_exchange::ExportOutcome exported = test_exchange::exportQuestions(records, format);
    QVERIFY(exported.writable());
    // The contents go through textOfFile as bytes read from disk would, so the encoding the export
    // writes is tested along with the format.
    const ImportOutcome imported =
        test_exchange::importText(test_exchange::textOfFile(exported.contents), format);
    // The refusals are joined into one string so that a failure prints the reasons and not just a
    // count. This comes before the lines are compared, because a refused question would also make
    // those differ.
    QCOMPARE(refusals(imported).join(u'|'), QString());
    QCOMPARE(imported.lines, fieldLinesOf(records));
    QCOMPARE(exported.picturesLeft, std::vector<int>{2});
}

void ExchangeFormatsTest::exportWritesTheFormatsAsMoodleReadsThem() {
    const QStringList abcd{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")};
    // One right answer, three and two, to bring out the ways GIFT writes them. Code 2 gives = and
    // ~ marks. Code 134 shares 100 by three, giving 33.33333 each, and code 24 gives 50 each; the
    // wrong answers in both get -100.
    const std::vector<QuestionRecord> records{record(QStringLiteral("Сколько будет 2 + 2?"),
                                                     {QStringLiteral("3"), QStringLiteral("4"),
                                                      QStringLiteral("5"), QStringLiteral("22")},
                                                     2, "brusok.bmp"),
                                              record(QStringLiteral("Три из четырёх"), abcd, 134),
                                              record(QStringLiteral("Два из четырёх"), abcd, 24)};
    // The picture name is kept as a comment line before its question, which the importer skips, so
    // it does not disturb reading the file back. The blank line after the brace parts the
    // questions.
    QCOMPARE(
        QString::fromUtf8(test_exchange::exportQuestions(records, ExchangeFormat::Gift).contents),
        QStringLiteral("// Рисунок: brusok.bmp (сам рисунок в файл не переносится)\n"
                       "Сколько будет 2 + 2? {\n\t~3\n\t=4\n\t~5\n\t~22\n}\n\n"
                       "Три из четырёх {\n\t~%33.33333%a\n\t~%-100%b\n\t~%33.33333%c\n"
                       "\t~%33.33333%d\n}\n\n"
                       "Два из четырёх {\n\t~%-100%a\n\t~%50%b\n\t~%-100%c\n\t~%50%d\n}\n\n"));
    // Code 3 becomes the letter C. The blank line after ANSWER keeps the questions apart when more
    // than one is written.
    QCOMPARE(
        QString::fromUtf8(test_exchange::exportQuestions(
                              {record(QStringLiteral("Вопрос"), abcd, 3)}, ExchangeFormat::Aiken)
                              .contents),
        QStringLiteral("Вопрос\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n\n"));
}

void ExchangeFormatsTest::exportWritesTheAnswersThatAreThere_data() {
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QuestionRecord>("question");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");  // the import of the file

    QTest::addRow("GIFT, two answers")
        << ExchangeFormat::Gift
        << record(QStringLiteral("Да или нет?"),
                  {QStringLiteral("да"), QStringLiteral("нет"), QString(), QString()}, 1)
        << QStringLiteral("Да или нет? {\n\t=да\n\t~нет\n}\n\n")
        << block(QStringLiteral("Да или нет?"), {QStringLiteral("да"), QStringLiteral("нет")},
                 QStringLiteral("1"));
    QTest::addRow("GIFT, an answer missing between others")
        << ExchangeFormat::Gift
        << record(QStringLiteral("Пропуск"),
                  {QStringLiteral("a"), QString(), QStringLiteral("c"), QStringLiteral("d")}, 34)
        << QStringLiteral("Пропуск {\n\t~%-100%a\n\t~%50%c\n\t~%50%d\n}\n\n")
        << block(QStringLiteral("Пропуск"),
                 {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")},
                 QStringLiteral("23"));
    QTest::addRow("GIFT, a field saved as the missing-answer line before it meant that")
        << ExchangeFormat::Gift
        << record(QStringLiteral("Старый"),
                  {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("---"), QString()}, 2)
        << QStringLiteral("Старый {\n\t~a\n\t=b\n}\n\n")
        << block(QStringLiteral("Старый"), {QStringLiteral("a"), QStringLiteral("b")},
                 QStringLiteral("2"));
    QTest::addRow("GIFT, leading percent signs and text Moodle would take for HTML")
        << ExchangeFormat::Gift
        << record(QStringLiteral("a < b & c?"),
                  {QStringLiteral("%d"), QStringLiteral("%s"), QStringLiteral("<b>"),
                   QStringLiteral("x  &amp;")},
                  1)
        << QStringLiteral(
               "[plain]a < b & c? {\n\t=%d\n\t~%0%%s\n\t~[plain]<b>\n\t~[plain]x  &amp;\n}\n\n")
        << block(QStringLiteral("a < b & c?"), QStringLiteral("%d"), QStringLiteral("%s"),
                 QStringLiteral("<b>"), QStringLiteral("x  &amp;"), QStringLiteral("1"));
    QTest::addRow("Aiken, two answers lettered from A")
        << ExchangeFormat::Aiken
        << record(QStringLiteral("Три?"),
                  {QStringLiteral("a"), QString(), QStringLiteral("c"), QString()}, 3)
        << QStringLiteral("Три?\nA. a\nB. c\nANSWER: B\n\n")
        << block(QStringLiteral("Три?"), {QStringLiteral("a"), QStringLiteral("c")},
                 QStringLiteral("2"));
}

void ExchangeFormatsTest::exportWritesTheAnswersThatAreThere() {
    QFETCH(ExchangeFormat, format);
    QFETCH(QuestionRecord, question);
    QFETCH(QString, file);
    QFETCH(QStringList, lines);

    const test_exchange::ExportOutcome exported =
        test_exchange::exportQuestions({question}, format);
    QCOMPARE(QString::fromUtf8(exported.contents), file);
    const ImportOutcome imported = test_exchange::importText(file, format);
    QCOMPARE(refusals(imported).join(u'|'), QString());
    QCOMPARE(imported.lines, lines);
}

void ExchangeFormatsTest::exportRefusesQuestionsTheFormatCannotCarry_data() {
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<std::vector<QuestionRecord>>("records");
    QTest::addColumn<QStringList>("refused");

    const QStringList abcd{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")};
    const QString text = QStringLiteral("Вопрос");
    QTest::addRow("Aiken: several right answers, none, a text read as an answer")
        << ExchangeFormat::Aiken
        << std::vector<QuestionRecord>{record(text, abcd, 2),
                                       record(text, abcd, 13),
                                       record(text, abcd, 4),
                                       record(text, abcd, 0),
                                       record(QStringLiteral("B) начинается как ответ"), abcd, 1),
                                       record(QStringLiteral("U.S. capital?"), abcd, 1),
                                       record(QStringLiteral("?"), abcd, 1)}
        << QStringList{QStringLiteral("2: верных ответов 2"), QStringLiteral("4: нет верного"),
                       QStringLiteral("5: начинается как строка ответа"),
                       QStringLiteral("6: начинается как строка ответа"),
                       QStringLiteral("7: из одного символа")};
    QTest::addRow("GIFT: no answer numbered 1 to 4, a blank text")
        << ExchangeFormat::Gift
        << std::vector<QuestionRecord>{record(text, abcd, 13),
                                       record(text, abcd, 0),
                                       record(text, abcd, 15),
                                       record(text,
                                              {QStringLiteral("a"), QStringLiteral(" "),
                                               QStringLiteral("c"), QStringLiteral("d")},
                                              1),
                                       record(text,
                                              {QStringLiteral("a"), QString(), QStringLiteral("c"),
                                               QStringLiteral("d")},
                                              12),
                                       record(
                                           text,
                                           {QStringLiteral("a"), QString(), QString(), QString()},
                                           1)}
        << QStringList{QStringLiteral("2: нет верного"), QStringLiteral("3: есть 5"),
                       QStringLiteral("4: ответ 2 пустой"),
                       QStringLiteral("5: есть 2, а ответа 2 нет"),
                       QStringLiteral("6: ответов 1, а нужно не меньше 2")};
}

void ExchangeFormatsTest::exportRefusesQuestionsTheFormatCannotCarry() {
    QFETCH(ExchangeFormat, format);
    QFETCH(std::vector<QuestionRecord>, records);
    QFETCH(QStringList, refused);

    const test_exchange::ExportOutcome outcome = test_exchange::exportQuestions(records, format);
    QVERIFY(!outcome.writable());
    // Contents stay empty even though some records could be written, so a caller cannot save part
    // of a test by mistake.
    QVERIFY(outcome.contents.isEmpty());
    // compareRefusals takes an ImportOutcome, so the export's refusals are wrapped in one; its
    // other fields are not used there.
    ImportOutcome asImport;
    asImport.refused = outcome.refused;
    compareRefusals(asImport, refused);
    const QString message = test_exchange::exportMessage(outcome, QStringLiteral("/x"), format);
    QVERIFY(message.startsWith(QStringLiteral("Тест не сохранён в формате")));
    // Takes the number of the first expected refusal, "2" from "2: верных ответов 2", and looks
    // for "вопрос 2" in the message.
    QVERIFY(message.contains(QStringLiteral("вопрос ") + refused.first().section(u':', 0, 0)));
}

// A question is found by its place in the lines, seven to a block. A blank line left between the
// old and the new block would shift everything after it, so the end of the field is trimmed before
// joining.
void ExchangeFormatsTest::appendKeepsTheBlocksInPlace() {
    const QStringList imported =
        block(QStringLiteral("Новый"), QStringLiteral("a"), QStringLiteral("b"),
              QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("2"));
    const QString field = QStringLiteral("Старый\n1\n2\n3\n4\n3\nn\n  \n\n");
    QCOMPARE(test_exchange::fieldTextAfterImport(field, imported, true),
             QStringLiteral("Старый\n1\n2\n3\n4\n3\nn\nНовый\na\nb\nc\nd\n2\nn"));
    // With false the old text is dropped altogether, and no newline is left before or after the
    // new block.
    QCOMPARE(test_exchange::fieldTextAfterImport(field, imported, false),
             QStringLiteral("Новый\na\nb\nc\nd\n2\nn"));
}

// No widget is made in these tests, so QTEST_GUILESS_MAIN with its QCoreApplication is enough and
// they run without a display. A test that needs a dialog or a text field belongs with the action
// tests.
QTEST_GUILESS_MAIN(ExchangeFormatsTest)
#include "tst_exchange_formats.moc"
