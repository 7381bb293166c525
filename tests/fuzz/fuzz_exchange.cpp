// SPDX-License-Identifier: GPL-3.0-or-later
// An Aiken or GIFT file as the import reads it, in both formats. Whatever blocks an import
// gives, the main window saves them unchanged; written out again as GIFT (and as Aiken, the
// questions Aiken can carry) and imported, they give the same blocks.

#include <vector>

#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "bank/test_text.h"
#include "exchange/aiken_format.h"
#include "exchange/foreign_question.h"
#include "exchange/test_exchange.h"
#include "fuzz_support.h"

namespace {

// The outcome's own counts agree: every question found is imported or refused, refusals are
// numbered in file order within the questions found, and the lines are whole blocks.
void checkCounts(const ImportOutcome& outcome) {
    if (outcome.lines.size() % test_text::kBlockLines != 0) {
        fuzz::fail("an import gives lines that are not whole blocks");
    }
    if (outcome.found != outcome.imported() + static_cast<int>(outcome.refused.size())) {
        fuzz::fail("imported and refused questions do not add up to the questions found");
    }
    int previous = 0;
    for (const Refusal& refusal : outcome.refused) {
        if (refusal.question <= previous || refusal.question > outcome.found) {
            fuzz::fail("a refusal's question number is out of order or past the questions");
        }
        if (refusal.reason.isEmpty()) {
            fuzz::fail("a question is refused without a reason");
        }
        previous = refusal.question;
    }
}

// The blocks of these records as an import of their export gives them; fails when the export
// refuses a question or the import refuses one of its own export.
QStringList exportedAndImported(const std::vector<QuestionRecord>& records, ExchangeFormat format) {
    const test_exchange::ExportOutcome exported = test_exchange::exportQuestions(records, format);
    if (!exported.writable()) {
        fuzz::fail(format == ExchangeFormat::Gift
                       ? "GIFT export refuses an imported question"
                       : "Aiken export refuses a question it accepted one by one");
    }
    if (!exported.picturesLeft.empty()) {
        fuzz::fail("an imported question is exported with a picture");
    }
    const ImportOutcome again =
        test_exchange::importText(test_exchange::textOfFile(exported.contents), format);
    if (!again.refused.empty()) {
        fuzz::fail("importing an exported file refuses a question");
    }
    return again.lines;
}

void checkImport(const QString& text, ExchangeFormat format) {
    const ImportOutcome outcome = test_exchange::importText(text, format);
    checkCounts(outcome);
    if (outcome.lines.isEmpty()) {
        return;
    }

    const WorkFolder& folder = fuzz::freshFolder();
    const test_text::SaveOutcome saved = test_text::save(folder, outcome.lines);
    if (!saved.saved()) {
        fuzz::fail("imported blocks are refused when saved");
    }
    if (!saved.alteredLines.empty()) {
        fuzz::fail("saving imported blocks cuts or changes a line");
    }
    if (saved.savedQuestions != outcome.imported()) {
        fuzz::fail("saving imported blocks stores another number of questions");
    }
    if (test_text::load(folder) != outcome.lines) {
        fuzz::fail("imported blocks load back differently once saved");
    }

    const std::vector<QuestionRecord> records =
        question_bank::readQuestions(question_bank::bankPath(folder));
    if (exportedAndImported(records, ExchangeFormat::Gift) != outcome.lines) {
        fuzz::fail("imported blocks exported to GIFT and imported again differ");
    }

    // Aiken carries the questions with one right answer whose text does not read as an answer
    // line; those, and the blocks they came from, must come back the same.
    std::vector<QuestionRecord> aikenRecords;
    QStringList aikenLines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ForeignQuestion question = foreign_question::fromRecord(records[i]);
        if (!aiken_format::writeRefusalOf(question).isEmpty()) {
            // What Aiken read, it can write.
            if (format == ExchangeFormat::Aiken) {
                fuzz::fail("Aiken export refuses a question imported from Aiken");
            }
            continue;
        }
        aikenRecords.push_back(records[i]);
        aikenLines += outcome.lines.mid(static_cast<qsizetype>(i) * test_text::kBlockLines,
                                        test_text::kBlockLines);
    }
    if (!aikenRecords.empty() &&
        exportedAndImported(aikenRecords, ExchangeFormat::Aiken) != aikenLines) {
        fuzz::fail("imported blocks exported to Aiken and imported again differ");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = test_exchange::textOfFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (text.contains(QLatin1Char('\r'))) {
        fuzz::fail("a line break is left in the text of a file");
    }
    // The choice of format must not throw or hang; both formats are tried either way.
    test_exchange::formatOfFile(QStringLiteral("import.txt"), text);
    fuzz::runStep([&] { checkImport(text, ExchangeFormat::Aiken); });
    fuzz::runStep([&] { checkImport(text, ExchangeFormat::Gift); });
    return 0;
}
