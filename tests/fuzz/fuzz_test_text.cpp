// SPDX-License-Identifier: GPL-3.0-or-later
// The test text saved into danye.dat and kv.dat and loaded back. Whatever a first save stored,
// loading it and saving again must store the same files and load the same text.

#include "bank/question_bank.h"
#include "bank/test_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    const QStringList typed = test_text::splitLines(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    bool saved = false;
    fuzz::runStep([&] { saved = test_text::save(folder, typed).saved(); });
    if (!saved) {
        return 0;
    }
    const QByteArray bank = fuzz::readFile(question_bank::kBankFile);
    const QByteArray lineCount = fuzz::readFile(question_bank::kLineCountFile);
    const QStringList loaded = test_text::load(folder);

    const test_text::SaveOutcome again = test_text::save(folder, loaded);
    if (!again.saved()) {
        fuzz::fail("a loaded test text is refused when saved again");
    }
    if (!again.alteredLines.empty()) {
        fuzz::fail("saving a loaded test text alters its lines");
    }
    if (fuzz::readFile(question_bank::kBankFile) != bank ||
        fuzz::readFile(question_bank::kLineCountFile) != lineCount) {
        fuzz::fail("saving a loaded test text changes danye.dat or kv.dat");
    }
    if (test_text::load(folder) != loaded) {
        fuzz::fail("a test text saved again loads differently");
    }
    return 0;
}
