#include "bank/test_text.h"

#include <array>

#include "bank/answer_code.h"
#include "bank/question_bank.h"
#include "platform/cp1251.h"
#include "platform/work_folder.h"

namespace test_text {

namespace {

constexpr int kBlockLines = 7;

// One line of a block as CP1251, noting whether it lost anything on the way into its field.
struct BlockLine {
    std::string bytes;
    bool replaced = false;
};

BlockLine lineAt(const QStringList& lines, int index) {
    BlockLine line;
    if (index < lines.size()) {
        line.bytes = cp1251::encode(lines.at(index), &line.replaced);
    }
    return line;
}

// Fills a record from the block starting at first; records which of its lines were altered.
QuestionRecord fillRecord(const QStringList& lines, int first, std::vector<int>& altered,
                          std::string& answerLine) {
    std::array<BlockLine, kBlockLines> block;
    for (int i = 0; i < kBlockLines; ++i) {
        block[i] = lineAt(lines, first + i);
    }
    QuestionRecord record;
    std::string* texts[] = {&record.question, &record.answer1, &record.answer2, &record.answer3,
                            &record.answer4};
    for (int i = 0; i < 5; ++i) {
        *texts[i] = block[i].bytes.substr(0, QuestionRecord::kTextMax);
        if (block[i].replaced || block[i].bytes.size() > QuestionRecord::kTextMax) {
            altered.push_back(first + i + 1);
        }
    }
    answerLine = block[5].bytes;
    record.answerCode = answer_code::fromLine(answerLine);
    if (block[5].replaced) {
        altered.push_back(first + 6);
    }
    record.pictureName = answer_code::pictureNameFromLine(block[6].bytes);
    if (block[6].replaced || record.pictureName != answer_code::firstWord(block[6].bytes)) {
        altered.push_back(first + 7);
    }
    return record;
}

bool blockComplete(const QuestionRecord& record, const std::string& answerLine) {
    return !record.question.empty() && !record.answer1.empty() && !record.answer2.empty() &&
           !record.answer3.empty() && !record.answer4.empty() && !answerLine.empty() &&
           !record.pictureName.empty();
}

}  // namespace

QStringList splitLines(const QString& plainText) {
    if (plainText.isEmpty()) {
        return {};
    }
    QStringList lines = plainText.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

SaveOutcome save(const WorkFolder& folder, const QStringList& lines) {
    SaveOutcome outcome;
    if (lines.isEmpty()) {
        outcome.emptyText = true;
        outcome.faultyBlock = true;
        return outcome;
    }
    const int lineCount = static_cast<int>(lines.size());
    question_bank::writeLineCount(folder, lineCount);

    std::vector<QuestionRecord> saved;
    std::vector<int> altered;
    int start = 0;
    // The bank holds exactly the blocks examined before a stop, conversion error included.
    auto commit = [&] { question_bank::writeQuestions(question_bank::bankPath(folder), saved); };
    try {
        do {
            std::vector<int> blockAltered;
            std::string answerLine;
            const QuestionRecord record = fillRecord(lines, start, blockAltered, answerLine);
            if (!blockComplete(record, answerLine)) {
                outcome.faultyBlock = true;
            } else {
                saved.push_back(record);
                altered.insert(altered.end(), blockAltered.begin(), blockAltered.end());
            }
            start += kBlockLines;
        } while (start < lineCount && !outcome.faultyBlock);
    } catch (...) {
        commit();
        throw;
    }
    commit();
    outcome.pastFirstBlock = start > kBlockLines;
    outcome.savedQuestions = static_cast<int>(saved.size());
    outcome.alteredLines = std::move(altered);
    return outcome;
}

QStringList load(const WorkFolder& folder) {
    QStringList lines;
    for (const QuestionRecord& record :
         question_bank::readQuestions(question_bank::bankPath(folder))) {
        for (const std::string* text : {&record.question, &record.answer1, &record.answer2,
                                        &record.answer3, &record.answer4}) {
            lines.append(cp1251::decode(*text));
        }
        lines.append(QString::number(record.answerCode));
        lines.append(cp1251::decode(record.pictureName));
    }
    return lines;
}

QString alteredLinesMessage(const std::vector<int>& lines) {
    if (lines.empty()) {
        return {};
    }
    QStringList numbers;
    for (const int line : lines) {
        numbers.append(QString::number(line));
    }
    return QStringLiteral(
               "Тест сохранён, но часть текста изменена.\nСтроки, сокращённые до 255 символов "
               "(имя рисунка — до 30) или с символами, которых нет в кодировке Windows-1251 "
               "(они заменены на «?»):\n%1")
        .arg(numbers.join(QStringLiteral(", ")));
}

}  // namespace test_text
