// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/test_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "bank/answer_code.h"
#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"

namespace test_text {

namespace {

constexpr int kFirstAnswerLine = 2;
constexpr int kLastAnswerLine = 5;
constexpr int kAnswerCodeLine = 6;
constexpr int kPictureLine = 7;

// One line of a block as CP1251, noting whether it lost anything on the way into its field.
struct BlockLine {
    std::string bytes;
    bool replaced = false;
    bool missingAnswer = false;  // an answer line holding the missing-answer marker
};

using Block = std::array<BlockLine, kBlockLines>;

// Each line of the block starting at first, encoded once for both the check and the record.
Block encodeBlock(const QStringList& lines, int first) {
    Block block;
    const int end = std::min<int>(first + kBlockLines, static_cast<int>(lines.size()));
    for (int index = first; index < end; ++index) {
        BlockLine& line = block[static_cast<std::size_t>(index - first)];
        const int lineInBlock = index - first + 1;
        line.missingAnswer = lineInBlock >= kFirstAnswerLine && lineInBlock <= kLastAnswerLine &&
                             isMissingAnswerLine(lines.at(index));
        if (!line.missingAnswer) {
            line.bytes = cp1251::encode(lines.at(index), &line.replaced);
        }
    }
    return block;
}

// The answer code of a correct-answers line, or nothing when the line is not one.
std::optional<std::int32_t> answerCodeOf(const std::string& line) {
    try {
        return answer_code::fromLine(line);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

std::optional<LineProblem> problemOf(const QStringList& lines, const Block& block, int index,
                                     int lineInBlock, std::int32_t& answerCode) {
    // This test has to come first, because the at() below needs an index inside the text.
    if (index >= lines.size()) {
        return LineProblem::Missing;
    }
    // Only a line without characters counts as empty here; a question or answer made of spaces
    // passes.
    if (lines.at(index).isEmpty()) {
        return LineProblem::Empty;
    }
    const std::string& bytes = block[static_cast<std::size_t>(lineInBlock - 1)].bytes;
    if (lineInBlock == kAnswerCodeLine) {
        const auto code = answerCodeOf(bytes);
        if (!code) {
            return LineProblem::NotAnswerNumbers;
        }
        // The code is set only when the line parses, so the caller reads it only after a block
        // without a fault.
        answerCode = *code;
    }
    if (lineInBlock == kPictureLine && answer_code::pictureNameFromLine(bytes).empty()) {
        return LineProblem::NoPictureName;
    }
    return std::nullopt;
}

// A question lacking an answer needs two answers still, and a key naming only answers it has
// (a four-answer question keeps the rules it always had).
std::optional<BlockFault> checkAnswers(const QStringList& lines, const Block& block, int first,
                                       std::int32_t answerCode) {
    auto faultAt = [&](int lineInBlock, LineProblem problem, int answer = 0) {
        const int index = first + lineInBlock - 1;
        return BlockFault{first / kBlockLines + 1, lineInBlock, index + 1, problem,
                          lines.at(index), answer};
    };
    int present = 0;
    int firstMissingLine = 0;
    for (int line = kFirstAnswerLine; line <= kLastAnswerLine; ++line) {
        if (block[static_cast<std::size_t>(line - 1)].missingAnswer) {
            firstMissingLine = firstMissingLine == 0 ? line : firstMissingLine;
        } else {
            ++present;
        }
    }
    if (firstMissingLine == 0) {
        return std::nullopt;
    }
    if (present < 2) {
        return faultAt(firstMissingLine, LineProblem::TooFewAnswers);
    }
    for (const char digit : std::to_string(answerCode)) {
        const int answer = digit >= '1' && digit <= '4' ? digit - '0' : 0;
        if (answer == 0 || block[static_cast<std::size_t>(answer)].missingAnswer) {
            return faultAt(kAnswerCodeLine, LineProblem::NotPresentAnswer, answer);
        }
    }
    return std::nullopt;
}

// The fault of the first wrong line of the block starting at first; without one, answerCode is
// the block's code.
std::optional<BlockFault> checkBlock(const QStringList& lines, const Block& block, int first,
                                     std::int32_t& answerCode) {
    for (int i = 0; i < kBlockLines; ++i) {
        const int index = first + i;
        if (const auto problem = problemOf(lines, block, index, i + 1, answerCode)) {
            return BlockFault{first / kBlockLines + 1, i + 1, index + 1, *problem,
                              index < lines.size() ? lines.at(index) : QString()};
        }
    }
    return checkAnswers(lines, block, first, answerCode);
}

// Fills a record from a checked block starting at first; records which of its lines were
// altered on the way into their fields.
QuestionRecord fillRecord(Block& block, int first, std::int32_t answerCode,
                          std::vector<int>& altered) {
    QuestionRecord record;
    std::string* texts[] = {&record.question, &record.answer1, &record.answer2, &record.answer3,
                            &record.answer4};
    for (int i = 0; i < 5; ++i) {
        BlockLine& line = block[static_cast<std::size_t>(i)];
        if (line.replaced || line.bytes.size() > QuestionRecord::kTextMax) {
            altered.push_back(first + i + 1);
        }
        *texts[i] = std::move(line.bytes);
        // Cutting here makes the record in memory equal to what its 255-byte field will hold.
        if (texts[i]->size() > QuestionRecord::kTextMax) {
            texts[i]->resize(QuestionRecord::kTextMax);
        }
    }
    record.answerCode = answerCode;
    // The line survives only as a number, so its length does not matter and just a replaced
    // character is noted.
    if (block[5].replaced) {
        altered.push_back(first + kAnswerCodeLine);
    }
    const std::string& pictureLine = block[6].bytes;
    record.pictureName = answer_code::pictureNameFromLine(pictureLine);
    // The stored name is held against the line's firstWord, so a difference between them is
    // reported even when no character was replaced.
    if (block[6].replaced || record.pictureName != answer_code::firstWord(pictureLine)) {
        altered.push_back(first + kPictureLine);
    }
    return record;
}

// A QString that stands for the same text as the one before it shares its data, so the picture
// names and codes that repeat from question to question cost no allocation each.
class RepeatedText {
public:
    // The result refers to the cached member, which a later call may change; load() copies it into
    // its list at once.
    const QString& of(std::string_view bytes) {
        // Only the latest value is remembered: the names A, A, B, A are decoded three times.
        if (!filled_ || bytes != bytes_) {
            bytes_.assign(bytes);
            text_ = cp1251::decode(bytes);
            filled_ = true;
        }
        return text_;
    }

private:
    bool filled_ = false;
    std::string bytes_;
    QString text_;
};

class RepeatedNumber {
public:
    const QString& of(std::int32_t number) {
        // Without filled_, a first number of 0 would match the initial number_ and come back as an
        // empty text instead of "0".
        if (!filled_ || number != number_) {
            number_ = number;
            text_ = QString::number(number);
            filled_ = true;
        }
        return text_;
    }

private:
    bool filled_ = false;
    std::int32_t number_ = 0;
    QString text_;
};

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
        case LineProblem::TooFewAnswers:
            return QStringLiteral("«%1» — ответа нет, а в вопросе должно быть не меньше двух "
                                  "ответов")
                .arg(kMissingAnswer);
        case LineProblem::NotPresentAnswer:
            if (fault.answer != 0) {
                return QStringLiteral("«%1» называет ответ %2, а его в вопросе нет (на его месте "
                                      "«%3»)")
                    .arg(fault.typed)
                    .arg(fault.answer)
                    .arg(kMissingAnswer);
            }
            return QStringLiteral("«%1» — в вопросе, где не все ответы есть, верные ответы "
                                  "называются только номерами имеющихся ответов")
                .arg(fault.typed);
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

bool isMissingAnswerLine(const QString& line) {
    return line.trimmed() == kMissingAnswer;
}

QStringList splitLines(const QString& plainText) {
    QStringList lines = plainText.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Text with "\r\n" endings keeps the '\r' after the split; left in place, it would keep a
        // blank line from counting as empty in problemOf.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    // Only the end is trimmed. Blank lines further up stay, because removing one would shift every
    // later line to another place in its block. A text of nothing but blanks becomes an empty
    // list, which save() reports as emptyText.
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
    // Rounds up so that a short last block is counted: 16 lines reserve (16 + 6) / 7 = 3 records.
    records.reserve(static_cast<std::size_t>((lineCount + kBlockLines - 1) / kBlockLines));
    std::vector<int> altered;
    for (int first = 0; first < lineCount; first += kBlockLines) {
        Block block = encodeBlock(lines, first);
        std::int32_t answerCode = 0;
        if (auto fault = checkBlock(lines, block, first, answerCode)) {
            outcome.fault = std::move(fault);
            return outcome;
        }
        records.push_back(fillRecord(block, first, answerCode, altered));
    }
    // Every block has passed by now and a missing line is a fault, so lineCount is exactly seven
    // times the number of records.
    question_bank::writeBankAndLineCount(folder, records, lineCount);
    outcome.pastFirstBlock = lineCount > kBlockLines;
    outcome.savedQuestions = static_cast<int>(records.size());
    outcome.alteredLines = std::move(altered);
    return outcome;
}

QString faultMessage(const BlockFault& fault) {
    // The last two texts go into one arg() call, which fills both places in a single pass. In
    // separate calls, a "%5" typed by the user and quoted in the first text would be taken for a
    // place to fill.
    return QStringLiteral(
               "Тест не сохранён: ошибка в вопросе %1, в строке %2 из 7 (строка %3 текста): "
               "%4.\nЗдесь нужно: %5.\nИсправьте текст и снова нажмите «Сохранить».")
        .arg(fault.question)
        .arg(fault.lineInBlock)
        .arg(fault.textLine)
        .arg(whatIsFound(fault), whatBelongsThere(fault.lineInBlock));
}

QStringList load(const WorkFolder& folder) {
    // The lines come straight from the records' bytes, without a QuestionRecord in between.
    const QByteArray contents = whole_file::read(question_bank::bankPath(folder));
    const qsizetype count = contents.size() / QuestionRecord::kSize;  // no trailing fragment
    QStringList lines;
    lines.reserve(count * kBlockLines);
    RepeatedNumber codes;
    RepeatedText pictures;
    for (qsizetype i = 0; i < count; ++i) {
        const char* record = contents.constData() + i * QuestionRecord::kSize;
        lines.append(cp1251::decode(QuestionRecord::textAt(record, 0)));
        for (int answer = 1; answer <= 4; ++answer) {
            const std::string_view text = QuestionRecord::textAt(record, answer);
            lines.append(text.empty() ? kMissingAnswer : cp1251::decode(text));
        }
        lines.append(codes.of(QuestionRecord::answerCodeAt(record)));
        lines.append(pictures.of(QuestionRecord::pictureNameAt(record)));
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
