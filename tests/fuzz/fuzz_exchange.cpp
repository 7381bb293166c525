// SPDX-License-Identifier: GPL-3.0-or-later
// An Aiken or GIFT file as the import reads it, in both formats. Whatever blocks an import
// gives, the main window saves them unchanged; written out again as GIFT (and as Aiken, the
// questions Aiken can carry) and imported, they give the same blocks. The saved questions with
// answers taken out anywhere (two to four left) export only the answers there, which import
// again in their order.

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

const QString kMissing = QStringLiteral("---");

std::string& answerField(QuestionRecord& record, int index) {
    switch (index) {
        case 0:
            return record.answer1;
        case 1:
            return record.answer2;
        case 2:
            return record.answer3;
        default:
            return record.answer4;
    }
}

// Takes out of each record the answers its key does not name that the bits of the input pick,
// keeping two at least; gives the blocks an import of such a question must give: the answers
// left in their order, "---" after them, the key renumbered.
QStringList takeAnswersOut(std::vector<QuestionRecord>& records, const QStringList& lines,
                           const QByteArray& input) {
    QStringList expected;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QStringList block =
            lines.mid(static_cast<qsizetype>(i) * test_text::kBlockLines, test_text::kBlockLines);
        const QString key = block.at(5);
        const int bits = input.isEmpty() ? 0 : input.at(static_cast<qsizetype>(i) % input.size());
        int present = 4 - static_cast<int>(block.mid(1, 4).count(kMissing));
        QStringList answers;
        QString newKey;
        for (int k = 0; k < 4; ++k) {
            const QString answer = block.at(1 + k);
            if (answer == kMissing) {
                continue;
            }
            const bool named = key.contains(QChar(u'1' + k));
            if (!named && (bits >> k & 1) != 0 && present > 2) {
                answerField(records[i], k).clear();
                --present;
                continue;
            }
            answers.append(answer);
            if (named) {
                newKey.append(QString::number(answers.size()));
            }
        }
        while (answers.size() < 4) {
            answers.append(kMissing);
        }
        expected += QStringList{block.at(0)} + answers + QStringList{newKey, block.at(6)};
    }
    return expected;
}

// The saved questions with answers taken out come back from GIFT, and those Aiken carries from
// Aiken, as questions of the answers left.
void checkFewerAnswers(std::vector<QuestionRecord> records, const QStringList& lines,
                       const QByteArray& input) {
    const QStringList expected = takeAnswersOut(records, lines, input);
    if (exportedAndImported(records, ExchangeFormat::Gift) != expected) {
        fuzz::fail("questions with answers taken out come back from GIFT otherwise");
    }
    std::vector<QuestionRecord> aikenRecords;
    QStringList aikenLines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (aiken_format::writeRefusalOf(foreign_question::fromRecord(records[i])).isEmpty()) {
            aikenRecords.push_back(records[i]);
            aikenLines += expected.mid(static_cast<qsizetype>(i) * test_text::kBlockLines,
                                       test_text::kBlockLines);
        }
    }
    if (!aikenRecords.empty() &&
        exportedAndImported(aikenRecords, ExchangeFormat::Aiken) != aikenLines) {
        fuzz::fail("questions with answers taken out come back from Aiken otherwise");
    }
}

void checkImport(const QString& text, ExchangeFormat format, const QByteArray& input) {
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

    checkFewerAnswers(records, outcome.lines, input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = test_exchange::textOfFile(input);
    if (text.contains(QLatin1Char('\r'))) {
        fuzz::fail("a line break is left in the text of a file");
    }
    // The choice of format must not throw or hang; both formats are tried either way.
    test_exchange::formatOfFile(QStringLiteral("import.txt"), text);
    fuzz::runStep([&] { checkImport(text, ExchangeFormat::Aiken, input); });
    fuzz::runStep([&] { checkImport(text, ExchangeFormat::Gift, input); });
    return 0;
}
