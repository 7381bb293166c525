// SPDX-License-Identifier: GPL-3.0-or-later
// danye.dat and kv.dat as the bank reads them, and the test text loaded from them.

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    // The first part of the input becomes the bank and the second the line count, so the two can
    // disagree.
    fuzz::writeParts(fuzz::splitParts(data, size, 2),
                     {question_bank::kBankFile, question_bank::kLineCountFile});
    const QString bank = question_bank::bankPath(folder);
    // The readers run as separate steps on the same files, and the full load of the text, which
    // needs both, comes last.
    fuzz::runStep([&] { question_bank::countQuestions(bank); });
    fuzz::runStep([&] { question_bank::readQuestions(bank); });
    fuzz::runStep([&] { question_bank::readLineCount(folder); });
    fuzz::runStep([&] { test_text::load(folder); });
    return 0;
}
