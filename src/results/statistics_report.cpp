#include "results/statistics_report.h"

#include <string>

#include "results/journal_figures.h"
#include "results/question_statistics.h"
#include "testing/results_files.h"

namespace statistics_report {

QuestionSection questions(const WorkFolder& folder, QuestionTable& table) {
    question_statistics::Tally tally;
    qint64 records = 0;
    std::string firstDate;
    std::string lastDate;
    results_files::scanStatistics(folder, [&](const StatisticsRecord::View& record) {
        if (records++ == 0) {
            firstDate = record.sessionDate;
        }
        lastDate = record.sessionDate;
        tally.add(record.questionText, record.outcome);
    });
    QuestionSection section;
    section.noData = records == 0;
    if (records > 0) {
        section.heading = question_statistics::periodHeading(firstDate, lastDate);
    }
    table = tally.take();
    section.lines =
        question_statistics::listLines(table, question_statistics::kTallySeparatorLength);
    return section;
}

JournalSection journal(const WorkFolder& folder, QChar decimalSeparator) {
    journal_figures::Figures figures;
    std::string firstDate;
    std::string lastDate;
    results_files::scanJournal(folder, [&](const JournalRecord::View& record) {
        journal_figures::add(figures, record.grade);
        if (figures.records == 1) {
            firstDate = record.date;
        }
        lastDate = record.date;
    });
    JournalSection section;
    section.fives = figures.fives;
    section.fours = figures.fours;
    section.threes = figures.threes;
    section.twos = figures.twos;
    if (figures.records == 0) {
        section.period = journal_figures::kNoGrades;
        return section;
    }
    section.period = journal_figures::period(firstDate, lastDate);
    section.mean =
        QStringLiteral("Средний балл - ") + journal_figures::meanText(figures, decimalSeparator);
    section.quality =
        QStringLiteral("Качество знаний - %1%").arg(journal_figures::qualityPercent(figures));
    return section;
}

}  // namespace statistics_report
