// SPDX-License-Identifier: GPL-3.0-or-later
// statistika2.dat and ocenka2.dat as the statistics window and the journal read them.

#include "fuzz_support.h"
#include "results/journal_lines.h"
#include "results/question_table.h"
#include "results/statistics_report.h"
#include "testing/results_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    // The first part of the input becomes the statistics and the second the journal, so either can
    // be damaged while the other is well formed.
    fuzz::writeParts(fuzz::splitParts(data, size, 2),
                     {results_files::kStatisticsFile, results_files::kJournalFile});
    QuestionTable table;
    fuzz::runStep([&] { statistics_report::questions(folder, table); });
    fuzz::runStep([&] { statistics_report::journal(folder, QLatin1Char(',')); });
    // Reading the journal and formatting its lines share one step, since the lines need the
    // records just read.
    fuzz::runStep([&] { journal_lines::lines(results_files::readJournal(folder)); });
    return 0;
}
