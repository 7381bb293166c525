// SPDX-License-Identifier: GPL-3.0-or-later
// The journal and the question statistics written out as CSV and PDF, and the save dialog in
// front of the writers. The fixtures' figures are worked out by hand in the comments.

#include <QBuffer>
#include <QFileDialog>
#include <QtTest>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "exports/export_actions.h"
#include "exports/pdf_export.h"
#include "exports/pdf_pages.h"
#include "fakes.h"
#include "file_size_limit.h"
#include "modal_driver.h"
#include "system/calendar.h"
#include "testing/results_files.h"
#include "work_fixture.h"

using result_exports::Format;

namespace {

// Results records hold their text as code page 1251 bytes, so Cyrillic literals go through here
// before they are stored. Dates, grades and y/n marks are plain ASCII, which is the same in both
// encodings, and are passed as they are.
std::string cp(const QString& text) {
    return cp1251::encode(text);
}

// Four sessions, 01.09 to 15.09: grades 5, 4, 5, 3 make two fives, one four, one three and no
// two; the mean is 17 / 4 = 4.25 and the quality 3 of 4 = 75%. The names hold each character
// that forces quoting under one separator or the other.
void writeJournal(const TempWork& work) {
    const std::vector<JournalRecord> records = {
        {"01.09.2026", cp(QStringLiteral("Иванов Иван")), "5"},
        {"02.09.2026", cp(QStringLiteral("Петрова; Анна")), "4"},
        {"10.09.2026", cp(QStringLiteral("Сидоров, Пётр")), "5"},
        {"15.09.2026", cp(QStringLiteral("Орлов \"Орёл\"")), "3"},
    };
    // Entries are appended one at a time in list order, and the expected CSV rows below rely on
    // that order.
    for (const JournalRecord& record : records) {
        results_files::appendJournalEntry(work.folder, record);
    }
}

// Answers recorded 03.09 to 20.09, questions interleaved:
//   "Сколько будет 2 + 2?"       y n y     asked 3, right 2, 67%
//   "Что выведет "print"?"       n n       asked 2, right 0, 0%
//   "Всё верно"                  y y       never wrong: not listed
//   "Первая строка\nвторая, ..." y n n n   asked 4, right 1, 25%
//   "Выберите; одно"             n y       asked 2, right 1, 50%
void writeStatistics(const TempWork& work) {
    const QString sum = QStringLiteral("Сколько будет 2 + 2?");
    const QString print = QStringLiteral("Что выведет \"print\"?");
    const QString right = QStringLiteral("Всё верно");
    const QString lines = QStringLiteral("Первая строка\nвторая, строка");
    const QString choose = QStringLiteral("Выберите; одно");
    // Questions first appear in the order sum, print, right, lines, choose. The expected CSV rows
    // keep this order without "Всё верно", so moving an answer here can reorder the rows as well
    // as change the counts.
    const std::vector<std::pair<QString, const char*>> answers = {
        {sum, "y"},    {print, "n"},  {right, "y"}, {lines, "y"}, {sum, "n"},
        {choose, "n"}, {lines, "n"},  {print, "n"}, {right, "y"}, {sum, "y"},
        {lines, "n"},  {choose, "y"}, {lines, "n"}};
    std::vector<StatisticsRecord> records;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The first of the 13 answers is dated 03.09, the last 20.09 and the eleven between them
        // 10.09. The statistics heading in the PDF test takes its period from these two ends.
        const char* date = i == 0                    ? "03.09.2026"
                           : i + 1 == answers.size() ? "20.09.2026"
                                                     : "10.09.2026";
        records.push_back({1, cp(answers[i].first), answers[i].second, date});
    }
    results_files::appendStatistics(work.folder, records);
}

// The CSV tests compare whole files byte for byte, so the expected text needs the UTF-8 byte order
// mark that the writers put in front.
QByteArray utf8(const QString& text) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// The PDF's text as pdftotext gives it (of one page when given), with every run of white space
// made one blank.
QString pdfText(const QString& path, int page = 0) {
    QStringList arguments;
    // Page 0 stands for the whole document. Giving the same number as first page (-f) and last
    // page (-l) limits the extraction to that page.
    if (page > 0) {
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    }
    QProcess extract;
    // A single "-" as the output name makes pdftotext write to standard output, so no text file
    // appears beside the PDF.
    extract.start(QStringLiteral(ZACHET_PDFTOTEXT), arguments << path << QStringLiteral("-"));
    // A failed run comes back as text instead of stopping the test: the caller's search for
    // expected words then fails and prints the reason. This text would satisfy a check that
    // something is absent, so callers look for words that must be present first.
    if (!extract.waitForFinished(30000) || extract.exitCode() != 0) {
        return QStringLiteral("pdftotext failed: ") +
               QString::fromUtf8(extract.readAllStandardError());
    }
    // A phrase that the page layout breaks over two lines can still be found, because the break
    // has become a single blank.
    return QString::fromUtf8(extract.readAllStandardOutput()).simplified();
}

// Sorting by name gives a fixed order, so the result can be compared with a literal list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class ExportsTest : public QObject {
    Q_OBJECT
private slots:
    void journalCsv_data();
    void journalCsv();
    void journalCsvCell_data();
    void journalCsvCell();
    void statisticsCsv_data();
    void statisticsCsv();
    void emptyFilesGiveTheHeaderOnly();
    void journalPdfHasTitlePeriodFiguresAndRows();
    void statisticsPdfHasHeadingListedQuestionsAndFigures();
    void emptyResultsPdfSaysSo();
    void longJournalPdfRunsOverPagesWithTheHeadingOnEach();
    void journalPdfNumbersFitTheirColumn_data();
    void journalPdfNumbersFitTheirColumn();
    void theWorkingFolderFilesAreRefused_data();
    void theWorkingFolderFilesAreRefused();
    void failuresNameTheFileAndKeepTheOldOne_data();
    void failuresNameTheFileAndKeepTheOldOne();
    void missingResultsFileWritesNothing();
    void dialogWritesTheChosenFile();
    void dialogCancelAndKeepingTheOldFileWriteNothing();
};

void ExportsTest::journalCsv_data() {
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma, fields by ;") << QChar(u',')
                                        << QStringLiteral(
                                               "Дата;Учащийся;Оценка\r\n"
                                               "2026-09-01;Иванов Иван;5\r\n"
                                               "2026-09-02;\"Петрова; Анна\";4\r\n"
                                               "2026-09-10;Сидоров, Пётр;5\r\n"
                                               "2026-09-15;\"Орлов \"\"Орёл\"\"\";3\r\n");
    QTest::newRow("point, fields by ,") << QChar(u'.')
                                        << QStringLiteral(
                                               "Дата,Учащийся,Оценка\r\n"
                                               "2026-09-01,Иванов Иван,5\r\n"
                                               "2026-09-02,Петрова; Анна,4\r\n"
                                               "2026-09-10,\"Сидоров, Пётр\",5\r\n"
                                               "2026-09-15,\"Орлов \"\"Орёл\"\"\",3\r\n");
}

void ExportsTest::journalCsv() {
    QFETCH(QChar, decimal);
    QFETCH(QString, expected);
    TempWork work;
    writeJournal(work);
    FixedCalendar calendar;
    calendar.separator = decimal;
    result_exports::writeJournal(work.folder, calendar, Format::Csv,
                                 work.file(QStringLiteral("journal.csv")));
    QCOMPARE(work.bytes(QStringLiteral("journal.csv")), utf8(expected));
}

// One journal record under a locale: its date in ISO 8601 where it can be read (a two-digit year
// as 20yy), and a text that a spreadsheet would run as a formula behind an apostrophe.
void ExportsTest::journalCsvCell_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("row");
    const QString ivanov = QStringLiteral("Иванов");
    QTest::addRow("Russian date") << "ru_RU"
                                  << "01.09.2026" << ivanov << "5"
                                  << "2026-09-01;Иванов;5";
    QTest::addRow("two-digit year") << "ru_RU"
                                    << "01.09.26" << ivanov << "5"
                                    << "2026-09-01;Иванов;5";
    QTest::addRow("English M/d/yy") << "en_US"
                                    << "9/1/26" << ivanov << "5"
                                    << "2026-09-01,Иванов,5";
    QTest::addRow("English M/d/yyyy") << "en_US"
                                      << "12/31/2030" << ivanov << "5"
                                      << "2030-12-31,Иванов,5";
    QTest::addRow("slashes, day first") << "en_GB"
                                        << "01/09/2026" << ivanov << "5"
                                        << "2026-09-01,Иванов,5";
    QTest::addRow("dots are day first anywhere") << "en_US"
                                                 << "01.09.2026" << ivanov << "5"
                                                 << "2026-09-01,Иванов,5";
    QTest::addRow("year first") << "ru_RU"
                                << "2026/09/01" << ivanov << "5"
                                << "2026-09-01;Иванов;5";
    QTest::addRow("no such day") << "ru_RU"
                                 << "31.02.2026" << ivanov << "5"
                                 << "31.02.2026;Иванов;5";
    QTest::addRow("no date") << "ru_RU"
                             << "вчера" << ivanov << "5"
                             << "вчера;Иванов;5";
    QTest::addRow("=") << "ru_RU"
                       << "01.09.2026"
                       << "=1+1"
                       << "5"
                       << "2026-09-01;'=1+1;5";
    QTest::addRow("= quoted") << "ru_RU"
                              << "01.09.2026"
                              << "=HYPERLINK(\"http://x\";\"a\")"
                              << "5"
                              << "2026-09-01;\"'=HYPERLINK(\"\"http://x\"\";\"\"a\"\")\";5";
    QTest::addRow("+") << "ru_RU"
                       << "01.09.2026"
                       << "+7 900"
                       << "5"
                       << "2026-09-01;'+7 900;5";
    QTest::addRow("-") << "ru_RU"
                       << "01.09.2026"
                       << "-Петров"
                       << "5"
                       << "2026-09-01;'-Петров;5";
    QTest::addRow("@") << "ru_RU"
                       << "01.09.2026"
                       << "@SUM(A1)"
                       << "5"
                       << "2026-09-01;'@SUM(A1);5";
    QTest::addRow("tab") << "ru_RU"
                         << "01.09.2026"
                         << "\tИванов"
                         << "5"
                         << "2026-09-01;'\tИванов;5";
    QTest::addRow("carriage return") << "ru_RU"
                                     << "01.09.2026"
                                     << "\rИванов"
                                     << "5"
                                     << "2026-09-01;\"'\rИванов\";5";
    QTest::addRow("a formula for a date") << "ru_RU"
                                          << "=1+1" << ivanov << "5"
                                          << "'=1+1;Иванов;5";
    QTest::addRow("numbers stay numbers") << "ru_RU"
                                          << "01.09.2026"
                                          << "-5"
                                          << "-3"
                                          << "2026-09-01;-5;-3";
    QTest::addRow("decimal number") << "ru_RU"
                                    << "01.09.2026"
                                    << "+2,5"
                                    << "5"
                                    << "2026-09-01;+2,5;5";
}

void ExportsTest::journalCsvCell() {
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, name);
    QFETCH(QString, grade);
    QFETCH(QString, row);
    TempWork work;
    results_files::appendJournalEntry(work.folder, {cp(date), cp(name), cp(grade)});
    const SystemCalendar calendar{QLocale(locale)};
    result_exports::writeJournal(work.folder, calendar, Format::Csv,
                                 work.file(QStringLiteral("journal.csv")));
    const QStringList lines = QString::fromUtf8(work.bytes(QStringLiteral("journal.csv")).mid(3))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), row);
}

void ExportsTest::statisticsCsv_data() {
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("expected");
    // The share is a fraction with two decimals: 2 of 3 gives 0,67 and 1 of 4 gives 0,25. Since it
    // contains the decimal separator, the fields need a different one, or 0,67 would read as two
    // fields. The line break inside a question stays a bare \n within quotes, while rows end in
    // \r\n.
    QTest::newRow("comma, fields by ;")
        << QChar(u',')
        << QStringLiteral(
               "Вопрос;Задан раз;Верных ответов;Доля верных ответов\r\n"
               "Сколько будет 2 + 2?;3;2;0,67\r\n"
               "\"Что выведет \"\"print\"\"?\";2;0;0,00\r\n"
               "\"Первая строка\nвторая, строка\";4;1;0,25\r\n"
               "\"Выберите; одно\";2;1;0,50\r\n");
    QTest::newRow("point, fields by ,")
        << QChar(u'.')
        << QStringLiteral(
               "Вопрос,Задан раз,Верных ответов,Доля верных ответов\r\n"
               "Сколько будет 2 + 2?,3,2,0.67\r\n"
               "\"Что выведет \"\"print\"\"?\",2,0,0.00\r\n"
               "\"Первая строка\nвторая, строка\",4,1,0.25\r\n"
               "Выберите; одно,2,1,0.50\r\n");
}

void ExportsTest::statisticsCsv() {
    QFETCH(QChar, decimal);
    QFETCH(QString, expected);
    TempWork work;
    writeStatistics(work);
    FixedCalendar calendar;
    calendar.separator = decimal;
    result_exports::writeStatistics(work.folder, calendar, Format::Csv,
                                    work.file(QStringLiteral("stat.csv")));
    QCOMPARE(work.bytes(QStringLiteral("stat.csv")), utf8(expected));
}

void ExportsTest::emptyFilesGiveTheHeaderOnly() {
    TempWork work;
    FixedCalendar calendar;
    result_exports::writeJournal(work.folder, calendar, Format::Csv,
                                 work.file(QStringLiteral("journal.csv")));
    QCOMPARE(work.bytes(QStringLiteral("journal.csv")),
             utf8(QStringLiteral("Дата;Учащийся;Оценка\r\n")));
    // A full question always answered right is not listed either.
    results_files::appendStatistics(work.folder, {{1, "2 + 2", "y", "01.09.2026"}});
    result_exports::writeStatistics(work.folder, calendar, Format::Csv,
                                    work.file(QStringLiteral("stat.csv")));
    QCOMPARE(work.bytes(QStringLiteral("stat.csv")),
             utf8(QStringLiteral("Вопрос;Задан раз;Верных ответов;Доля верных ответов\r\n")));
}

void ExportsTest::journalPdfHasTitlePeriodFiguresAndRows() {
    TempWork work;
    writeJournal(work);
    FixedCalendar calendar;
    result_exports::writeJournal(work.folder, calendar, Format::Pdf,
                                 work.file(QStringLiteral("journal.pdf")));
    QVERIFY(work.bytes(QStringLiteral("journal.pdf")).startsWith("%PDF-"));
    const QString text = pdfText(work.file(QStringLiteral("journal.pdf")));
    for (const QString& expected :
         {QStringLiteral("Журнал оценок"), QStringLiteral("с 01.09.2026 по 15.09.2026"),
          QStringLiteral("Качество знаний - 75%"), QStringLiteral("Средний балл - 4,25"),
          QStringLiteral("Пятерок - 2"), QStringLiteral("Четверок - 1"),
          QStringLiteral("Троек - 1"), QStringLiteral("Двоек - 0"), QStringLiteral("Учащийся"),
          QStringLiteral("Иванов Иван"), QStringLiteral("Петрова; Анна"),
          QStringLiteral("Сидоров, Пётр"), QStringLiteral("Орлов \"Орёл\""),
          QStringLiteral("10.09.2026")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
    }
}

void ExportsTest::statisticsPdfHasHeadingListedQuestionsAndFigures() {
    TempWork work;
    writeJournal(work);
    writeStatistics(work);
    FixedCalendar calendar;
    calendar.separator = QLatin1Char('.');
    result_exports::writeStatistics(work.folder, calendar, Format::Pdf,
                                    work.file(QStringLiteral("stat.pdf")));
    const QString text = pdfText(work.file(QStringLiteral("stat.pdf")));
    for (const QString& expected :
         {QStringLiteral("Статистика ответов на вопросы с 03.09.2026 по 20.09.2026"),
          QStringLiteral("Сколько будет 2 + 2?"), QStringLiteral("67%"),
          QStringLiteral("Что выведет \"print\"?"), QStringLiteral("Выберите; одно"),
          QStringLiteral("50%"), QStringLiteral("25%"),
          QStringLiteral("Статистика оценок в журнале"),
          QStringLiteral("с 01.09.2026 по 15.09.2026"), QStringLiteral("Средний балл - 4.25"),
          QStringLiteral("Качество знаний - 75%"), QStringLiteral("Пятерок - 2")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
    }
    QVERIFY2(!text.contains(QStringLiteral("Всё верно")), qPrintable(text));
}

void ExportsTest::emptyResultsPdfSaysSo() {
    TempWork work;
    FixedCalendar calendar;
    result_exports::writeStatistics(work.folder, calendar, Format::Pdf,
                                    work.file(QStringLiteral("stat.pdf")));
    const QString statistics = pdfText(work.file(QStringLiteral("stat.pdf")));
    QVERIFY2(statistics.contains(QStringLiteral("Нет данных опроса")), qPrintable(statistics));
    QVERIFY2(statistics.contains(QStringLiteral("- нет оценок в журнале.")),
             qPrintable(statistics));
    QVERIFY2(!statistics.contains(QStringLiteral("Средний балл")), qPrintable(statistics));

    result_exports::writeJournal(work.folder, calendar, Format::Pdf,
                                 work.file(QStringLiteral("journal.pdf")));
    const QString journal = pdfText(work.file(QStringLiteral("journal.pdf")));
    QVERIFY2(journal.contains(QStringLiteral("Журнал оценок")), qPrintable(journal));
    QVERIFY2(journal.contains(QStringLiteral("- нет оценок в журнале.")), qPrintable(journal));
    QVERIFY2(journal.contains(QStringLiteral("Пятерок - 0")), qPrintable(journal));
}

void ExportsTest::longJournalPdfRunsOverPagesWithTheHeadingOnEach() {
    TempWork work;
    for (int i = 1; i <= 100; ++i) {
        results_files::appendJournalEntry(
            work.folder,
            {"01.09.2026", cp(QStringLiteral("Ученик %1").arg(i, 3, 10, QLatin1Char('0'))), "4"});
    }
    FixedCalendar calendar;
    result_exports::writeJournal(work.folder, calendar, Format::Pdf,
                                 work.file(QStringLiteral("journal.pdf")));
    const QString path = work.file(QStringLiteral("journal.pdf"));
    const QString second = pdfText(path, 2);
    QVERIFY2(
        second.contains(QStringLiteral("Учащийся")) && second.contains(QStringLiteral("Оценка")),
        qPrintable(second));
    QVERIFY2(!second.contains(QStringLiteral("Журнал оценок")), qPrintable(second));
    // Every record once, in order, across the pages.
    QStringList names;
    const QRegularExpression name(QStringLiteral("Ученик (\\d{3})"));
    for (auto it = name.globalMatch(pdfText(path)); it.hasNext();) {
        names << it.next().captured(1);
    }
    QCOMPARE(names.size(), 100);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(names.at(i).toInt(), i + 1);
    }
}

// The number column holds the numbers of six and seven digits that a long journal reaches; the
// date keeps room for a whole date and the students' names all the room they had.
void ExportsTest::journalPdfNumbersFitTheirColumn_data() {
    QTest::addColumn<qint64>("rows");
    QTest::addRow("9") << qint64{9};
    QTest::addRow("99,999") << qint64{99'999};
    QTest::addRow("300,000") << qint64{300'000};
    QTest::addRow("9,999,999") << qint64{9'999'999};
}

void ExportsTest::journalPdfNumbersFitTheirColumn() {
    QFETCH(qint64, rows);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    PdfPages pages(&buffer, QStringLiteral("Журнал"));
    QVERIFY(pages.isOpen());
    const std::vector<PdfPages::Column> columns = pdf_export::journalColumns(pages, rows);
    pages.startTable(columns);
    for (const QString& number :
         {QString::number(rows), QString(QString::number(rows).size(), u'8')}) {
        QVERIFY2(pages.linesInColumn(number, 0) == 1, qPrintable(number));
    }
    QCOMPARE(pages.linesInColumn(QStringLiteral("22.12.2026"), 1), 1);
    qreal shares = 0;
    for (const PdfPages::Column& column : columns) {
        shares += column.share;
    }
    QVERIFY(qAbs(shares - 1) < 1e-9);
    QVERIFY(columns.at(2).share >= 0.57 - 1e-9);
    pages.endTable();
    pages.finish();
}

// No export writes over the journal, the statistics or the bank, whatever the writer or the way
// it is chosen; the message names the file, and the file keeps its bytes.
void ExportsTest::theWorkingFolderFilesAreRefused_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<QString>("target");
    QTest::newRow("journal CSV") << Format::Csv << false << "ocenka2.dat";
    QTest::newRow("statistics CSV") << Format::Csv << true << "statistika2.dat";
    QTest::newRow("journal PDF") << Format::Pdf << false << "danye.dat";
    QTest::newRow("statistics PDF") << Format::Pdf << true << "ocenka2.dat";
}

void ExportsTest::theWorkingFolderFilesAreRefused() {
    QFETCH(Format, format);
    QFETCH(bool, statistics);
    QFETCH(QString, target);
    TempWork work;
    writeJournal(work);
    writeStatistics(work);
    const QByteArray before = work.bytes(target);
    FixedCalendar calendar;
    QString message;
    try {
        if (statistics) {
            result_exports::writeStatistics(work.folder, calendar, format, work.file(target));
        } else {
            result_exports::writeJournal(work.folder, calendar, format, work.file(target));
        }
    } catch (const RunTimeError& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(target), qPrintable(message));
    QCOMPARE(work.bytes(target), before);

    // Chosen in the dialog, it is refused before the question whether to replace it.
    QWidget window;
    ModalDriver driver;
    driver.then(chooseFile(work.file(target)));
    if (statistics) {
        QVERIFY_THROWS_EXCEPTION(
            RunTimeError, result_exports::exportStatistics(&window, work.folder, calendar, format));
    } else {
        QVERIFY_THROWS_EXCEPTION(
            RunTimeError, result_exports::exportJournal(&window, work.folder, calendar, format));
    }
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.unexpected.isEmpty());
    QCOMPARE(work.bytes(target), before);
}

// Two writers in two formats give four rows, because each pair has to report a failure and protect
// the old file in the same way.
void ExportsTest::failuresNameTheFileAndKeepTheOldOne_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("statistics");
    QTest::newRow("journal CSV") << Format::Csv << false;
    QTest::newRow("statistics CSV") << Format::Csv << true;
    QTest::newRow("journal PDF") << Format::Pdf << false;
    QTest::newRow("statistics PDF") << Format::Pdf << true;
}

void ExportsTest::failuresNameTheFileAndKeepTheOldOne() {
    QFETCH(Format, format);
    QFETCH(bool, statistics);
    TempWork work;
    writeJournal(work);
    writeStatistics(work);
    FixedCalendar calendar;
    const auto write = [&](const QString& path) {
        if (statistics) {
            result_exports::writeStatistics(work.folder, calendar, format, path);
        } else {
            result_exports::writeJournal(work.folder, calendar, format, path);
        }
    };
    // When nothing is thrown the result is "no error", which does not begin with the expected
    // message, so the check fails and prints it. Exceptions of other types are not caught here.
    const auto messageOf = [&](const QString& path) -> QString {
        try {
            write(path);
        } catch (const RunTimeError& error) {
            return error.message();
        }
        return QStringLiteral("no error");
    };

    // A folder that does not exist.
    const QString nowhere = work.file(QStringLiteral("нет папки/итог.out"));
    // The message must carry the full path that was asked for, so the reader can tell which file
    // was not written.
    const QString missing = messageOf(nowhere);
    QVERIFY2(missing.startsWith(QStringLiteral("Не удалось записать файл ") + nowhere),
             qPrintable(missing));

    // The disk fills part-way: the old file stays whole and no temporary file is left.
    QDir().mkpath(work.file(QStringLiteral("out")));
    const QString target = work.file(QStringLiteral("out/итог.out"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    // Closing flushes the old contents to disk before the limit below takes effect.
    old.close();
    QString full;
    {
        // The limit is low enough to stop each of the four exports part-way. The braces end its
        // life before the checks, which read files and may write to the test log.
        const FileSizeLimit limit(40);
        full = messageOf(target);
    }
    QVERIFY2(full.startsWith(QStringLiteral("Не удалось записать файл ") + target),
             qPrintable(full));
    QCOMPARE(work.bytes(QStringLiteral("out/итог.out")), QByteArray("old contents"));
    // The exact list fails on a leftover temporary file as well as on a lost target.
    QCOMPARE(filesIn(work.file(QStringLiteral("out"))), QStringList{QStringLiteral("итог.out")});
}

void ExportsTest::missingResultsFileWritesNothing() {
    TempWork work;
    FixedCalendar calendar;
    QDir().mkpath(work.file(QStringLiteral("out")));
    // The removal itself is verified: if a file were still there, the export would succeed and the
    // checks below would fail for a misleading reason.
    QVERIFY(QFile::remove(work.file(results_files::kJournalFile)));
    QVERIFY(QFile::remove(work.file(results_files::kStatisticsFile)));
    for (const Format format : {Format::Csv, Format::Pdf}) {
        QVERIFY_THROWS_EXCEPTION(RunTimeError,
                                 result_exports::writeJournal(work.folder, calendar, format,
                                                              work.file(QStringLiteral("out/j"))));
        QVERIFY_THROWS_EXCEPTION(
            RunTimeError, result_exports::writeStatistics(work.folder, calendar, format,
                                                          work.file(QStringLiteral("out/s"))));
    }
    // The folder must stay empty, so an export has to leave no output behind, not even an empty
    // file, when its source cannot be read.
    QCOMPARE(filesIn(work.file(QStringLiteral("out"))), QStringList());
}

void ExportsTest::dialogWritesTheChosenFile() {
    TempWork work;
    writeJournal(work);
    writeStatistics(work);
    FixedCalendar calendar;
    QWidget window;
    ModalDriver driver;
    QStringList filters;
    // The suffix is added when the teacher types none.
    driver.then(chooseFile(work.file(QStringLiteral("оценки")), &filters));
    QVERIFY(result_exports::exportJournal(&window, work.folder, calendar, Format::Csv));
    QCOMPARE(filters, QStringList{QStringLiteral("Таблицы CSV (*.csv)")});
    QVERIFY(work.bytes(QStringLiteral("оценки.csv"))
                .startsWith(utf8(QStringLiteral("Дата;Учащийся;Оценка\r\n"))));

    // This name already ends in .pdf and is read back under the same name, so the suffix is not
    // added twice.
    driver.then(chooseFile(work.file(QStringLiteral("вопросы.pdf")), &filters));
    QVERIFY(result_exports::exportStatistics(&window, work.folder, calendar, Format::Pdf));
    QCOMPARE(filters, QStringList{QStringLiteral("Документы PDF (*.pdf)")});
    QVERIFY(pdfText(work.file(QStringLiteral("вопросы.pdf")))
                .contains(QStringLiteral("Сколько будет 2 + 2?")));
    QVERIFY(driver.unexpected.isEmpty());
    // Two exports showed two windows: one save dialog each, with no question about replacing and
    // no message afterwards.
    QCOMPARE(driver.seen.size(), 2);
    // An override cursor set during an export has to be restored by the time it returns.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void ExportsTest::dialogCancelAndKeepingTheOldFileWriteNothing() {
    TempWork work;
    writeJournal(work);
    FixedCalendar calendar;
    QWidget window;
    ModalDriver driver;
    // Escape closes the save dialog, and the export reports by returning false that nothing was
    // written.
    driver.thenEscape();
    QVERIFY(!result_exports::exportJournal(&window, work.folder, calendar, Format::Csv));

    work.writeBytes(QStringLiteral("old.csv"), "old contents");
    // Two answers are queued for one export: the file is chosen, then the question about replacing
    // it is refused. The export ends there and does not open the save dialog again.
    driver.then(chooseFile(work.file(QStringLiteral("old.csv")))).thenNo();
    QVERIFY(!result_exports::exportJournal(&window, work.folder, calendar, Format::Csv));
    QCOMPARE(work.bytes(QStringLiteral("old.csv")), QByteArray("old contents"));
    // The three windows are the cancelled dialog, the second save dialog and the question, so the
    // question is at index 2.
    QCOMPARE(driver.seen.size(), 3);
    QVERIFY2(driver.seen.at(2).text.contains(QStringLiteral("уже существует")),
             qPrintable(driver.seen.at(2).text));

    // "Да" replaces it.
    driver.then(chooseFile(work.file(QStringLiteral("old.csv")))).thenButton(QStringLiteral("Да"));
    QVERIFY(result_exports::exportJournal(&window, work.folder, calendar, Format::Csv));
    // The source literal and the CSV are both UTF-8, so the name can be searched for as bytes.
    QVERIFY(work.bytes(QStringLiteral("old.csv")).contains("Иванов"));
    QVERIFY(driver.unexpected.isEmpty());
}

// The dialog tests need a QApplication, which this macro creates in a program built with Qt
// Widgets. The moc output is included below because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"
