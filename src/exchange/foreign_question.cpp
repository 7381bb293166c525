// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/foreign_question.h"

#include <QRegularExpression>
#include <algorithm>

#include "bank/question_record.h"
#include "core/cp1251.h"

namespace {

using foreign_question::kMaxAnswers;
using foreign_question::kMinAnswers;

// "текст вопроса" or "ответ 2": which text of the question a reason speaks of.
QString nameOfText(int index) {
    // Index 0 is the question's own text, 1 to 4 are its answers.
    return index == 0 ? QStringLiteral("текст вопроса") : QStringLiteral("ответ %1").arg(index);
}

QString textRefusal(const QString& text, int index) {
    if (text.trimmed().isEmpty()) {
        return index == 0 ? QStringLiteral("нет текста вопроса")
                          : QStringLiteral("ответ %1 пустой").arg(index);
    }
    if (index > 0 && text.trimmed() == foreign_question::kMissingAnswerLine) {
        return QStringLiteral("ответ %1 «%2» в тексте теста означает, что ответа нет")
            .arg(index)
            .arg(foreign_question::kMissingAnswerLine);
    }
    if (!cp1251::canEncode(text)) {
        return QStringLiteral("%1: есть символы, которых нет в кодировке Windows-1251")
            .arg(nameOfText(index));
    }
    const std::size_t length = cp1251::encode(text).size();
    if (length > QuestionRecord::kTextMax) {
        return QStringLiteral("%1 длиннее %2 символов (%3)")
            .arg(nameOfText(index))
            .arg(QuestionRecord::kTextMax)
            .arg(length);
    }
    return {};
}

}  // namespace

int ForeignQuestion::rightCount() const {
    return static_cast<int>(std::count(right.begin(), right.end(), true));
}

int ForeignQuestion::presentCount() const {
    return static_cast<int>(std::count_if(answers.begin(), answers.end(),
                                          [](const QString& a) { return !a.isEmpty(); }));
}

int ImportOutcome::imported() const {
    // blockOf yields 7 lines per question, so 14 lines are 2 questions.
    return static_cast<int>(lines.size()) / 7;
}

namespace foreign_question {

QString refusalOf(const ForeignQuestion& question) {
    if (!question.fault.isEmpty()) {
        return question.fault;
    }
    if (question.answers.size() > kMaxAnswers) {
        return QStringLiteral("ответов %1, а можно не больше %2")
            .arg(question.answers.size())
            .arg(kMaxAnswers);
    }
    if (question.presentCount() < kMinAnswers) {
        return QStringLiteral("ответов %1, а нужно не меньше %2")
            .arg(question.presentCount())
            .arg(kMinAnswers);
    }
    if (question.rightCount() == 0) {
        return QStringLiteral("нет верного ответа");
    }
    if (QString reason = textRefusal(question.text, 0); !reason.isEmpty()) {
        return reason;
    }
    for (int i = 1; i <= question.answers.size(); ++i) {
        const QString& text = question.answers.at(i - 1);
        if (text.isEmpty()) {
            continue;  // not there; the key cannot name it (fromRecord() sees to that)
        }
        if (QString reason = textRefusal(text, i); !reason.isEmpty()) {
            return reason;
        }
    }
    return {};
}

QStringList blockOf(const ForeignQuestion& question) {
    QStringList lines{question.text.trimmed()};
    QString code;
    for (int i = 0; i < kMaxAnswers; ++i) {
        const QString answer =
            i < question.answers.size() ? question.answers.at(i).trimmed() : QString();
        lines.append(answer.isEmpty() ? kMissingAnswerLine : answer);
        if (i < question.answers.size() && question.right.at(static_cast<std::size_t>(i))) {
            code.append(QChar(u'1' + i));
        }
    }
    lines.append(code);
    lines.append(QStringLiteral("n"));
    return lines;
}

ImportOutcome collect(const std::vector<ForeignQuestion>& questions) {
    ImportOutcome outcome;
    for (const ForeignQuestion& question : questions) {
        ++outcome.found;
        if (QString reason = refusalOf(question); !reason.isEmpty()) {
            outcome.refused.push_back({outcome.found, std::move(reason)});
        } else {
            outcome.lines += blockOf(question);
            if (!question.leftOut.isEmpty()) {
                outcome.leftOut.push_back({outcome.found, question.leftOut});
            }
        }
    }
    return outcome;
}

ForeignQuestion fromRecord(const QuestionRecord& record) {
    ForeignQuestion question;
    question.text = cp1251::decode(record.question);
    question.right.assign(kMaxAnswers, false);
    for (int number = 1; number <= kMaxAnswers; ++number) {
        const QString answer = cp1251::decode(record.answer(number));
        // A field holding the marker itself (saved before the marker meant anything) is read as
        // the test text now reads it: no answer.
        question.answers.append(answer.trimmed() == kMissingAnswerLine ? QString() : answer);
    }
    if (record.pictureName != "n") {
        question.picture = cp1251::decode(record.pictureName);
    }
    const QString code = QString::number(record.answerCode);
    if (record.answerCode <= 0) {
        question.fault = QStringLiteral("нет верного ответа (номера верных ответов: %1)").arg(code);
        return question;
    }
    for (const QChar digit : code) {
        const int number = digit.unicode() - u'0';
        if (number < 1 || number > kMaxAnswers) {
            question.fault =
                QStringLiteral("среди номеров верных ответов %1 есть %2, а ответов только %3")
                    .arg(code)
                    .arg(number)
                    .arg(kMaxAnswers);
            return question;
        }
        if (question.answers.at(number - 1).isEmpty()) {
            question.fault =
                QStringLiteral("среди номеров верных ответов %1 есть %2, а ответа %2 нет")
                    .arg(code)
                    .arg(number);
            return question;
        }
        question.right[static_cast<std::size_t>(number - 1)] = true;
    }
    return question;
}

QString oneLine(const QString& text) {
    // \s matches line breaks too, so several breaks in a row, with blank lines between, shrink to
    // one space.
    static const QRegularExpression kBreak(QStringLiteral("\\s*\\n\\s*"));
    QString line = text;
    line.replace(kBreak, QStringLiteral(" "));
    return line.trimmed();
}

}  // namespace foreign_question
