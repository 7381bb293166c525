// SPDX-License-Identifier: GPL-3.0-or-later
// The question bank (danye.dat and kv.dat) and the test text, on generated questions.
//
//   bench_bank bank FOLDER COUNT        writes a bank of COUNT questions (not timed)
//   bench_bank save FOLDER COUNT        times writing the bank and its line count
//   bench_bank save-floor FOLDER COUNT  times fwrite + fdatasync of the same bytes, both files
//   bench_bank load FOLDER              times reading the bank's questions
//   bench_bank load-floor FOLDER        times one fread of danye.dat
//   bench_bank text-save FOLDER COUNT   times saving the test text of COUNT questions
//   bench_bank text-load FOLDER         times loading danye.dat back as text
//   bench_bank idle                     starts and quits: the baseline of peak memory

#include <QCoreApplication>
#include <QtEndian>
#include <string>

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "bench_common.h"
#include "bench_data.h"
#include "core/work_folder.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") {
        return 0;
    }
    if (argc < 3) {
        bench::fail("usage: bench_bank MODE FOLDER [COUNT]");
    }
    const WorkFolder folder(QString::fromLocal8Bit(argv[2]));
    const int count = argc > 3 ? static_cast<int>(bench::number(argv[3])) : 0;

    if (mode == "bank" || mode == "save") {
        const auto records = bench::questionRecords(0, count);
        const bench::Stopwatch clock;
        question_bank::writeBankAndLineCount(folder, records, 7 * count);
        if (mode == "save") {
            bench::reportStep(clock.seconds());
        }
    } else if (mode == "save-floor") {
        QByteArray bank;
        for (const QuestionRecord& record : bench::questionRecords(0, count)) {
            bank.append(record.encode());
        }
        char lines[4];
        qToLittleEndian<qint32>(7 * count, lines);
        const bench::Stopwatch clock;
        bench::writeBytes(folder.file(QStringLiteral("floor-danye.dat")).toStdString(),
                          bank.constData(), static_cast<std::size_t>(bank.size()), true);
        bench::writeBytes(folder.file(QStringLiteral("floor-kv.dat")).toStdString(), lines,
                          sizeof lines, true);
        bench::reportStep(clock.seconds());
    } else if (mode == "load") {
        const bench::Stopwatch clock;
        const auto records = question_bank::readQuestions(question_bank::bankPath(folder));
        bench::reportStep(clock.seconds());
        bench::reportCount("questions", static_cast<long long>(records.size()));
    } else if (mode == "load-floor") {
        const bench::Stopwatch clock;
        const auto bytes = bench::readWhole(question_bank::bankPath(folder).toStdString());
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", static_cast<long long>(bytes.size()));
    } else if (mode == "text-save") {
        QStringList lines;
        lines.reserve(7 * count);
        for (int i = 0; i < count; ++i) {
            lines += bench::questionLines(i);
        }
        const bench::Stopwatch clock;
        const auto outcome = test_text::save(folder, lines);
        bench::reportStep(clock.seconds());
        if (!outcome.saved()) {
            bench::fail("the generated text was not saved");
        }
        bench::reportCount("questions", outcome.savedQuestions);
    } else if (mode == "text-load") {
        const bench::Stopwatch clock;
        const QStringList lines = test_text::load(folder);
        bench::reportStep(clock.seconds());
        bench::reportCount("lines", lines.size());
    } else {
        bench::fail("unknown mode " + mode);
    }
    return 0;
}
