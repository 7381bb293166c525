// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/statistics_report.h"

#include <QFileInfo>
#include <algorithm>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "core/record_scan_in_parts.h"
#include "core/work_folder.h"
#include "results/journal_figures.h"
#include "results/question_statistics.h"
#include "testing/results_files.h"

namespace statistics_report {

namespace {

// Four threads at most: more gain little, and each part holds a tally of its own.
constexpr int kMostParts = 4;

// What one part of statistika2.dat gave.
struct PartTally {
    question_statistics::Tally tally;
    qint64 records = 0;
    std::string firstDate;
    std::string lastDate;
};

}  // namespace

QuestionSection questions(const WorkFolder& folder, QuestionTable& table) {
    const QString path = folder.file(results_files::kStatisticsFile);
    return questions(folder, table, record_file::partsFor(QFileInfo(path).size(), kMostParts));
}

QuestionSection questions(const WorkFolder& folder, QuestionTable& table, int parts) {
    // There is at least one tally even for parts of 0 or less, because the merge below takes
    // tallies.front().
    std::vector<PartTally> tallies(static_cast<std::size_t>(std::max(1, parts)));
    // A chunk at a time, with no call per record.
    const int kept = record_file::scanInParts(
        folder.file(results_files::kStatisticsFile), StatisticsRecord::kSize, parts,
        [&](int part, const char* data, qsizetype count) {
            // A part writes to its own element and the vector is not resized during the scan, so
            // the parts need no lock between them.
            PartTally& mine = tallies[static_cast<std::size_t>(part)];
            const auto view = [&](qsizetype i) {
                return StatisticsRecord::view(data + i * StatisticsRecord::kSize);
            };
            // Still 0 only at the part's first chunk, so view(0) is then the part's first record.
            // lastDate is overwritten by every chunk and ends as the part's last.
            if (mine.records == 0) {
                mine.firstDate = view(0).sessionDate;
            }
            mine.lastDate = view(count - 1).sessionDate;
            mine.records += count;
            mine.tally.addRecords(data, static_cast<std::size_t>(count));
        });

    // The parts in file order, as one reading from the start would have counted them.
    PartTally& whole = tallies.front();
    for (int part = 1; part < kept; ++part) {
        PartTally& later = tallies[static_cast<std::size_t>(part)];
        // A part without records has empty dates, and merging it would wipe the last date found so
        // far.
        if (later.records == 0) {
            continue;
        }
        // With 0, 5 and 3 records in three parts, the first date comes from the second part, the
        // last date from the third, and records ends at 8.
        if (whole.records == 0) {
            whole.firstDate = later.firstDate;
        }
        whole.lastDate = later.lastDate;
        whole.records += later.records;
        whole.tally.absorb(std::move(later.tally));
    }
    QuestionSection section;
    section.noData = whole.records == 0;
    if (whole.records > 0) {
        section.heading = question_statistics::periodHeading(whole.firstDate, whole.lastDate);
    }
    table = whole.tally.take();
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
                              // A bad grade throws out of the scan here, before any section
                              // exists.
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
    // With no grades counted, the four counts go out as 0, and mean and quality stay unset.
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
