#include "results/statistics_report.h"

#include "results/journal_figures.h"
#include "results/question_statistics.h"
#include "testing/results_files.h"

namespace statistics_report {

QuestionSection questions(const WorkFolder& folder, QuestionTable& table) {
    const auto records = results_files::readStatistics(folder);
    QuestionSection section;
    section.noData = records.empty();
    if (!records.empty()) {
        section.heading = question_statistics::periodHeading(records);
    }
    table = question_statistics::tally(records);
    section.lines =
        question_statistics::listLines(table, question_statistics::kTallySeparatorLength);
    return section;
}

JournalSection journal(const WorkFolder& folder, QChar decimalSeparator) {
    const auto records = results_files::readJournal(folder);
    const auto figures = journal_figures::compute(records);
    JournalSection section;
    section.fives = figures.fives;
    section.fours = figures.fours;
    section.threes = figures.threes;
    section.twos = figures.twos;
    if (records.empty()) {
        section.period = journal_figures::kNoGrades;
        return section;
    }
    section.period = journal_figures::period(records);
    section.mean =
        QStringLiteral("Средний балл - ") + journal_figures::meanText(figures, decimalSeparator);
    section.quality =
        QStringLiteral("Качество знаний - %1%").arg(journal_figures::qualityPercent(figures));
    return section;
}

}  // namespace statistics_report
