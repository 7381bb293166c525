#include "results/statistics_report.h"

#include <string>

#include "core/record_file.h"
#include "core/work_folder.h"
#include "results/journal_figures.h"
#include "results/question_statistics.h"
#include "testing/results_files.h"

namespace statistics_report {

QuestionSection questions(const WorkFolder& folder, QuestionTable& table) {
    question_statistics::Tally tally;
    qint64 records = 0;
    std::string firstDate;
    std::string lastDate;
    // A chunk at a time, with no call per record.
    record_file::scan(folder.file(results_files::kStatisticsFile), StatisticsRecord::kSize,
                      [&](const char* data, qsizetype count) {
                          const auto view = [&](qsizetype i) {
                              return StatisticsRecord::view(data + i * StatisticsRecord::kSize);
                          };
                          if (records == 0) {
                              firstDate = view(0).sessionDate;
                          }
                          lastDate = view(count - 1).sessionDate;
                          records += count;
                          tally.addRecords(data, static_cast<std::size_t>(count));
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
    qint64 records = 0;
    record_file::scan(folder.file(results_files::kJournalFile), JournalRecord::kSize,
                      [&](const char* data, qsizetype count) {
                          const auto view = [&](qsizetype i) {
                              return JournalRecord::view(data + i * JournalRecord::kSize);
                          };
                          for (qsizetype i = 0; i < count; ++i) {
                              journal_figures::add(figures, view(i).grade);
                          }
                          if (records == 0) {
                              firstDate = view(0).date;
                          }
                          lastDate = view(count - 1).date;
                          records += count;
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
