// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window's work on generated results files.
//
//   bench_statistics gen FOLDER RECORDS QUESTIONS JOURNAL  writes statistika2.dat and ocenka2.dat
//   bench_statistics tally FOLDER   times the question list and the journal figures
//   bench_statistics floor FOLDER   times reading both files once
//   bench_statistics order FOLDER   tallies (not timed), then times ordering by percentage
//   bench_statistics idle           starts and quits: the baseline of peak memory

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <string>

#include "bench_common.h"
#include "core/cp1251.h"
#include "core/work_folder.h"
#include "results/question_statistics.h"
#include "results/statistics_report.h"
#include "testing/results_files.h"
#include "testing/results_records.h"

namespace {

std::string date(long long index, long long total) {
    const long long day = index * 360 / (total > 0 ? total : 1);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld.%02lld.2026", day % 30 + 1, day / 30 + 1);
    return text;
}

// Question texts of different lengths; each record asks one of `questions` of them, and how
// often a question is answered right depends on the question, so percentages vary.
void generate(const QString& folderPath, long long records, long long questions,
              long long journal) {
    const WorkFolder folder(folderPath);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(questions));
    for (long long q = 0; q < questions; ++q) {
        QString text = QStringLiteral("Вопрос %1: что показывает опыт номер %2").arg(q).arg(q % 89);
        for (long long i = 0; i < q % 6; ++i) {
            text += QStringLiteral(" при условии %1").arg(i + 1);
        }
        texts.push_back(cp1251::encode(text + QLatin1Char('?')));
    }

    // Written a batch at a time, so that millions of records need little memory.
    std::FILE* statistics =
        std::fopen(folder.file(results_files::kStatisticsFile).toLocal8Bit().constData(), "wb");
    if (statistics == nullptr) {
        bench::fail("cannot create statistika2.dat");
    }
    QByteArray bytes;
    const long long batch = 100000;
    for (long long first = 0; first < records; first += batch) {
        bytes.clear();
        for (long long i = first; i < std::min(records, first + batch); ++i) {
            const long long q = (i * 7919) % questions;
            StatisticsRecord record;
            record.questionText = texts[static_cast<std::size_t>(q)];
            record.outcome = (i / questions) % (2 + q % 5) == 0 ? "n" : "y";
            record.sessionDate = date(i, records);
            bytes.append(record.encode());
        }
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), statistics) !=
            static_cast<std::size_t>(bytes.size())) {
            bench::fail("cannot write statistika2.dat");
        }
    }
    std::fclose(statistics);

    bytes.clear();
    static const char* const kGrades[] = {"5", "4", "3", "2", "4", "5", "3"};
    for (long long i = 0; i < journal; ++i) {
        JournalRecord record;
        record.date = date(i, journal);
        record.studentName =
            cp1251::encode(QStringLiteral("Ученик %1 из класса %2").arg(i % 997).arg(i % 11 + 1));
        record.grade = kGrades[i % 7];
        bytes.append(record.encode());
    }
    bench::writeBytes(folder.file(results_files::kJournalFile).toStdString(), bytes.constData(),
                      static_cast<std::size_t>(bytes.size()), false);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") {
        return 0;
    }
    if (argc < 3) {
        bench::fail("usage: bench_statistics gen|tally|floor|order FOLDER ...");
    }
    const QString folderPath = QString::fromLocal8Bit(argv[2]);
    const WorkFolder folder(folderPath);

    if (mode == "gen" && argc == 6) {
        generate(folderPath, bench::number(argv[3]), bench::number(argv[4]),
                 bench::number(argv[5]));
    } else if (mode == "tally") {
        QuestionTable table;
        const bench::Stopwatch clock;
        const auto questions = statistics_report::questions(folder, table);
        const auto journal = statistics_report::journal(folder, QLatin1Char(','));
        bench::reportStep(clock.seconds());
        bench::reportCount("questions", static_cast<long long>(table.entries.size()));
        bench::reportCount("lines", questions.lines.size());
        bench::reportCount("fives", journal.fives);
    } else if (mode == "floor") {
        const bench::Stopwatch clock;
        const long long bytes =
            bench::readThrough(folder.file(results_files::kStatisticsFile).toStdString()) +
            bench::readThrough(folder.file(results_files::kJournalFile).toStdString());
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", bytes);
    } else if (mode == "order") {
        QuestionTable table;
        statistics_report::questions(folder, table);
        const bench::Stopwatch clock;
        question_statistics::orderByPercent(table);
        bench::reportStep(clock.seconds());
        bench::reportCount("questions", static_cast<long long>(table.entries.size()));
    } else {
        bench::fail("unknown mode " + mode);
    }
    return 0;
}
