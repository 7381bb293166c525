#include "bank/test_text.h"

#include <array>

#include "bank/answer_code.h"
#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"

namespace test_text {

namespace {

constexpr int kAnswerCodeLine = 6;
constexpr int kPictureLine = 7;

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

bool isAnswerCode(const std::string& line) {
    try {
        answer_code::fromLine(line);
        return true;
    } catch (const RunTimeError&) {
        return false;
    }
}

std::optional<LineProblem> problemOf(const QStringList& lines, int index, int lineInBlock) {
    if (index >= lines.size()) {
        return LineProblem::Missing;
    }
    if (lines.at(index).isEmpty()) {
        return LineProblem::Empty;
    }
    const std::string bytes = cp1251::encode(lines.at(index));
    if (lineInBlock == kAnswerCodeLine && !isAnswerCode(bytes)) {
        return LineProblem::NotAnswerNumbers;
    }
    if (lineInBlock == kPictureLine && answer_code::pictureNameFromLine(bytes).empty()) {
        return LineProblem::NoPictureName;
    }
    return std::nullopt;
}

std::optional<BlockFault> checkBlock(const QStringList& lines, int first) {
    for (int i = 0; i < kBlockLines; ++i) {
        const int index = first + i;
        if (const auto problem = problemOf(lines, index, i + 1)) {
            return BlockFault{first / kBlockLines + 1, i + 1, index + 1, *problem,
                              index < lines.size() ? lines.at(index) : QString()};
        }
    }
    return std::nullopt;
}

// Fills a record from a checked block starting at first; records which of its lines were
// altered on the way into their fields.
QuestionRecord fillRecord(const QStringList& lines, int first, std::vector<int>& altered) {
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
    record.answerCode = answer_code::fromLine(block[5].bytes);
    if (block[5].replaced) {
        altered.push_back(first + kAnswerCodeLine);
    }
    record.pictureName = answer_code::pictureNameFromLine(block[6].bytes);
    if (block[6].replaced || record.pictureName != answer_code::firstWord(block[6].bytes)) {
        altered.push_back(first + kPictureLine);
    }
    return record;
}

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

QString whatIsFound(const BlockFault& fault) {
    switch (fault.problem) {
        case LineProblem::Missing:
            return QStringLiteral("этой строки нет, текст кончился раньше");
        case LineProblem::Empty:
            return QStringLiteral("строка пустая");
        case LineProblem::NoPictureName:
            return QStringLiteral("в строке нет имени файла, только пробелы");
        case LineProblem::NotAnswerNumbers:
            return QStringLiteral("«%1» — это не номера ответов").arg(fault.typed);
    }
    return {};
}

QString whatBelongsThere(int lineInBlock) {
    switch (lineInBlock) {
        case 1:
            return QStringLiteral("текст вопроса");
        case kAnswerCodeLine:
            return QStringLiteral("номера верных ответов, например 2 или 134");
        case kPictureLine:
            return QStringLiteral(
                "имя файла рисунка, например brusok.bmp, или n, если рисунка нет");
        default:
            return QStringLiteral("текст ответа %1").arg(lineInBlock - 1);
    }
}

}  // namespace

QStringList splitLines(const QString& plainText) {
    QStringList lines = plainText.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && isBlank(lines.last())) {
        lines.removeLast();
    }
    return lines;
}

SaveOutcome save(const WorkFolder& folder, const QStringList& lines) {
    SaveOutcome outcome;
    if (lines.isEmpty()) {
        outcome.emptyText = true;
        return outcome;
    }
    const int lineCount = static_cast<int>(lines.size());
    std::vector<QuestionRecord> records;
    std::vector<int> altered;
    for (int first = 0; first < lineCount; first += kBlockLines) {
        if (auto fault = checkBlock(lines, first)) {
            outcome.fault = std::move(fault);
            return outcome;
        }
        records.push_back(fillRecord(lines, first, altered));
    }
    question_bank::writeBankAndLineCount(folder, records, lineCount);
    outcome.pastFirstBlock = lineCount > kBlockLines;
    outcome.savedQuestions = static_cast<int>(records.size());
    outcome.alteredLines = std::move(altered);
    return outcome;
}

QString faultMessage(const BlockFault& fault) {
    return QStringLiteral(
               "Тест не сохранён: ошибка в вопросе %1, в строке %2 из 7 (строка %3 текста): "
               "%4.\nЗдесь нужно: %5.\nИсправьте текст и снова нажмите «Сохранить».")
        .arg(fault.question)
        .arg(fault.lineInBlock)
        .arg(fault.textLine)
        .arg(whatIsFound(fault), whatBelongsThere(fault.lineInBlock));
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
