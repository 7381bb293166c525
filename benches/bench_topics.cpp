// SPDX-License-Identifier: GPL-3.0-or-later
// Merging named tests through the topic library.
//
//   bench_topics setup FOLDER TESTS QUESTIONS  enters TESTS named tests of QUESTIONS questions
//   bench_topics merge FOLDER TESTS            times choosing the first and adding the others
//   bench_topics floor FOLDER TESTS            times copying the TESTS topic files into one
//   bench_topics idle                          starts and quits: the baseline of peak memory

#include <QCoreApplication>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "bench_common.h"
#include "bench_data.h"
#include "core/cp1251.h"
#include "core/work_folder.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"

namespace {

std::string testName(int index) {
    return cp1251::encode(QStringLiteral("Контрольная работа %1").arg(index + 1));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") {
        return 0;
    }
    if (argc < 4) {
        bench::fail("usage: bench_topics MODE FOLDER TESTS [QUESTIONS]");
    }
    const QString folderPath = QString::fromLocal8Bit(argv[2]);
    const WorkFolder folder(folderPath);
    const int tests = static_cast<int>(bench::number(argv[3]));

    if (mode == "setup" && argc == 5) {
        const int questions = static_cast<int>(bench::number(argv[4]));
        // The library starts empty: no topic list and no active test.
        bench::writeBytes(topic_list::listPath(folder).toStdString(), "", 0, false);
        bench::writeBytes(folder.file(QStringLiteral("fat.dat")).toStdString(), "", 0, false);
        for (int t = 0; t < tests; ++t) {
            question_bank::writeBankAndLineCount(
                folder, bench::questionRecords(t * questions, questions), 7 * questions);
            topic_library::enterNewTopic(folder, testName(t));
        }
    } else if (mode == "merge") {
        const bench::Stopwatch clock;
        topic_library::chooseTopic(folder, testName(0));
        for (int t = 1; t < tests; ++t) {
            topic_library::addToActive(folder, testName(t));
        }
        bench::reportStep(clock.seconds());
        bench::reportCount("questions",
                           question_bank::countQuestions(question_bank::bankPath(folder)));
    } else if (mode == "floor") {
        // What the merge leaves in danye.dat: every topic file's bytes in one file, as cp copies
        // (no sync).
        const auto records = topic_list::read(folder);
        const bench::Stopwatch clock;
        std::vector<char> merged;
        for (const TopicRecord& record : records) {
            const auto bytes = bench::readWhole(
                folder.file(QString::fromStdString(record.fileName)).toStdString());
            merged.insert(merged.end(), bytes.begin(), bytes.end());
        }
        bench::writeBytes(folder.file(QStringLiteral("floor-merged.dat")).toStdString(),
                          merged.data(), merged.size(), false);
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", static_cast<long long>(merged.size()));
    } else {
        bench::fail("unknown mode " + mode);
    }
    return 0;
}
