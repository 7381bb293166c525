// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generated questions the bank, text and topic benches share: varied lengths, Cyrillic
// text in CP1251, one or several correct answers, a picture name on some.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "core/cp1251.h"

namespace bench {

inline QString questionText(int number) {
    // Lengths from about 40 to about 200 characters, so records are not all alike.
    QString text = QStringLiteral("Вопрос %1: какое из утверждений о явлении номер %2 верно")
                       .arg(number)
                       .arg(number % 97);
    for (int i = 0; i < number % 5; ++i) {
        text += QStringLiteral(", если учесть условие %1").arg(i + 1);
    }
    return text + QLatin1Char('?');
}

inline QString answerText(int number, int answer) {
    return QStringLiteral("Ответ %1 на вопрос %2").arg(answer).arg(number);
}

inline QString answerNumbers(int number) {
    static const char* const kCodes[] = {"1", "2", "3", "4", "13", "24", "134", "1234"};
    return QString::fromLatin1(kCodes[number % 8]);
}

inline QString pictureLine(int number) {
    return number % 10 == 0 ? QStringLiteral("ris%1.bmp").arg(number % 50) : QStringLiteral("n");
}

// The seven text lines of question number.
inline QStringList questionLines(int number) {
    return {questionText(number),  answerText(number, 1), answerText(number, 2),
            answerText(number, 3), answerText(number, 4), answerNumbers(number),
            pictureLine(number)};
}

inline std::int32_t answerCode(int number) {
    static const std::int32_t kCodes[] = {1, 2, 3, 4, 13, 24, 134, 1234};
    return kCodes[number % 8];
}

inline QuestionRecord questionRecord(int number) {
    QuestionRecord record;
    record.question = cp1251::encode(questionText(number));
    record.answer1 = cp1251::encode(answerText(number, 1));
    record.answer2 = cp1251::encode(answerText(number, 2));
    record.answer3 = cp1251::encode(answerText(number, 3));
    record.answer4 = cp1251::encode(answerText(number, 4));
    record.answerCode = answerCode(number);
    record.pictureName = pictureLine(number).toStdString();
    return record;
}

inline std::vector<QuestionRecord> questionRecords(int first, int count) {
    std::vector<QuestionRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        records.push_back(questionRecord(first + i));
    }
    return records;
}

}  // namespace bench
