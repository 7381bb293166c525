// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/pdf_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "exports/export_file.h"
#include "exports/pdf_pages.h"
#include "results/question_statistics.h"
#include "results/question_table.h"
#include "results/statistics_report.h"
#include "testing/results_files.h"

namespace pdf_export {

namespace {

const QString kStatisticsTitle = QStringLiteral("Статистика ответов на вопросы");
const QString kJournalFiguresTitle = QStringLiteral("Статистика оценок в журнале");

// The journal's period and figures in the order the statistics window shows them.
void paintJournalFigures(PdfPages& pages, const statistics_report::JournalSection& journal) {
    pages.paragraph(journal.period);
    QStringList lines;
    // Quality and mean are optional and their lines are left out when absent; the four counts are
    // printed even when zero.
    if (journal.quality) {
        lines << *journal.quality;
    }
    if (journal.mean) {
        lines << *journal.mean;
    }
    lines << QStringLiteral("Пятерок - %1").arg(journal.fives)
          << QStringLiteral("Четверок - %1").arg(journal.fours)
          << QStringLiteral("Троек - %1").arg(journal.threes)
          << QStringLiteral("Двоек - %1").arg(journal.twos);
    // One paragraph with line breaks rather than several, so the figures stand close together and
    // move to a new page as one block.
    pages.paragraph(lines.join(QLatin1Char('\n')));
}

// Paints the document into memory and writes it to path as one file.
template <typename Paint>
void print(const QString& title, const QString& path, Paint&& paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and the writer before the buffer is read, so the
        // bytes taken below are the complete PDF.
        PdfPages pages(&buffer, title);
        if (!pages.isOpen()) {
            // A memory buffer gives no system error code, so the general input/output error
            // supplies the reason in the message.
            export_file::throwWriteFailed(path, EIO);
        }
        paint(pages);
        pages.finish();
    }
    export_file::write(path, buffer.data());
}

}  // namespace

std::vector<PdfPages::Column> journalColumns(const PdfPages& pages, qint64 rows) {
    constexpr qreal kNumberShare = 0.08;
    constexpr qreal kDateShare = 0.2;
    constexpr qreal kStudentShare = 0.57;
    const qsizetype digits = QString::number(std::max<qint64>(rows, 1)).size();
    qreal number = kNumberShare;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        number = std::max(number, pages.shareToFit(QString(digits, QChar(digit))));
    }
    // The room a wider number needs comes first from the date's column, which has more than a
    // ten-character date needs, so that the students' names keep theirs.
    const qreal wider = number - kNumberShare;
    const qreal spareInDate =
        std::max(0.0, kDateShare - pages.shareToFit(QStringLiteral("00.00.0000")));
    const qreal fromDate = std::min(wider, spareInDate);
    return {{QStringLiteral("№"), number, Qt::AlignRight},
            {QStringLiteral("Дата"), kDateShare - fromDate},
            {QStringLiteral("Учащийся"), kStudentShare - (wider - fromDate)},
            {QStringLiteral("Оценка"), 0.15, Qt::AlignRight}};
}

void writeJournal(const WorkFolder& folder, QChar decimalSeparator, const QString& path) {
    const auto figures = statistics_report::journal(folder, decimalSeparator);
    print(kJournalTitle, path, [&](PdfPages& pages) {
        pages.title(kJournalTitle);
        paintJournalFigures(pages, figures);
        pages.startTable(journalColumns(
            pages,
            QFileInfo(folder.file(results_files::kJournalFile)).size() / JournalRecord::kSize));
        qint64 number = 0;
        results_files::scanJournal(folder, [&](const JournalRecord::View& record) {
            pages.row({QString::number(++number), cp1251::decode(record.date),
                       cp1251::decode(record.studentName), cp1251::decode(record.grade)});
        });
        pages.endTable();
    });
}

void writeStatistics(const WorkFolder& folder, QChar decimalSeparator, const QString& path) {
    QuestionTable table;
    // The table goes in empty and is read in the lambda below, so this call has to come first.
    const auto questions = statistics_report::questions(folder, table);
    const auto journal = statistics_report::journal(folder, decimalSeparator);
    print(kStatisticsTitle, path, [&](PdfPages& pages) {
        // The window's heading, which names the period of the recorded answers.
        pages.title(questions.heading.value_or(kStatisticsTitle));
        if (questions.noData) {
            pages.paragraph(question_statistics::kNoData.trimmed());
        } else {
            pages.startTable({{QStringLiteral("Вопрос"), 0.54},
                              {QStringLiteral("Задан раз"), 0.14, Qt::AlignRight},
                              {QStringLiteral("Верных ответов"), 0.17, Qt::AlignRight},
                              {QStringLiteral("Ответили"), 0.15, Qt::AlignRight}});
            for (const QuestionTally& entry : table.entries) {
                // Questions without a wrong answer get no row: 5 right and 0 wrong is skipped, 3
                // right and 1 wrong is listed as asked 4 times.
                if (entry.wrongTotal == 0) {
                    continue;
                }
                // The sum is made in 64 bits, so that two large counts do not overflow a narrower
                // type.
                pages.row({cp1251::decode(entry.questionText),
                           QString::number(qint64{entry.rightTotal} + entry.wrongTotal),
                           QString::number(entry.rightTotal),
                           QStringLiteral("%1%").arg(entry.percentRight)});
            }
            pages.endTable();
        }
        pages.subtitle(kJournalFiguresTitle);
        paintJournalFigures(pages, journal);
    });
}

}  // namespace pdf_export
