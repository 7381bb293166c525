// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/aiken_format.h"

#include <QRegularExpression>

namespace aiken_format {

namespace {

// "A. text" or "B) text": a capital Latin letter, a point or a bracket, then a blank and the
// answer ("B." alone is an empty answer).
const QRegularExpression& answerLine() {
    static const QRegularExpression kAnswer(QStringLiteral("^([A-Z])[.)](?:[ \\t]+(.*))?$"));
    return kAnswer;
}

const QRegularExpression& rightLine() {
    static const QRegularExpression kRight(QStringLiteral("^ANSWER\\s*:\\s*(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return kRight;
}

const QString kReadAsAnswer =
    QStringLiteral("текст вопроса начинается как строка ответа, Aiken его не отличит");

bool readsAsAnswerLine(const QString& text) {
    return answerLine().match(text).hasMatch() || rightLine().match(text).hasMatch();
}

// A question being read: its text lines and its answers with their letters.
struct OpenQuestion {
    QStringList textLines;
    QString letters;
    ForeignQuestion question;

    bool started() const { return !textLines.isEmpty() || !letters.isEmpty(); }
};

ForeignQuestion finished(OpenQuestion& open) {
    ForeignQuestion question = std::move(open.question);
    question.text = open.textLines.join(QLatin1Char(' '));
    // Lines joined into one ("answer" and ":") may read as an answer line, which no Aiken file
    // could then hold: such a question is refused here as its export would be.
    if (question.fault.isEmpty() && readsAsAnswerLine(question.text)) {
        question.fault = kReadAsAnswer;
    }
    question.right.resize(static_cast<std::size_t>(question.answers.size()), false);
    open = OpenQuestion{};
    return question;
}

void markRight(OpenQuestion& open, const QString& typed) {
    const QString letter = typed.trimmed().toUpper();
    if (open.letters.isEmpty()) {
        return;  // no answers at all: that is the reason to give
    }
    if (letter.isEmpty()) {
        open.question.fault = QStringLiteral("в строке ANSWER нет буквы верного ответа");
    } else if (letter.size() != 1) {
        open.question.fault =
            QStringLiteral("в строке ANSWER «%1», а нужна одна буква верного ответа").arg(typed);
    } else if (const qsizetype index = open.letters.indexOf(letter); index < 0) {
        open.question.fault =
            QStringLiteral("в строке ANSWER буква %1, а ответа с такой буквой нет").arg(letter);
    } else {
        open.question.right.resize(static_cast<std::size_t>(open.letters.size()), false);
        open.question.right[static_cast<std::size_t>(index)] = true;
    }
}

}  // namespace

std::vector<ForeignQuestion> read(const QString& text) {
    std::vector<ForeignQuestion> questions;
    OpenQuestion open;
    const auto endWithoutAnswerLine = [&] {
        open.question.fault = QStringLiteral("нет строки ANSWER с буквой верного ответа");
        questions.push_back(finished(open));
    };
    for (const QString& typed : text.split(QLatin1Char('\n'))) {
        const QString line = typed.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        if (const auto right = rightLine().match(line); right.hasMatch()) {
            if (open.started()) {
                markRight(open, right.captured(1));
                questions.push_back(finished(open));
            }
        } else if (const auto answer = answerLine().match(line); answer.hasMatch()) {
            open.letters.append(answer.captured(1));
            open.question.answers.append(answer.captured(2).trimmed());
        } else {
            // A text line after the answers begins the next question.
            if (!open.letters.isEmpty()) {
                endWithoutAnswerLine();
            }
            open.textLines.append(line);
        }
    }
    if (open.started()) {
        endWithoutAnswerLine();
    }
    return questions;
}

QString writeRefusalOf(const ForeignQuestion& question) {
    if (QString reason = foreign_question::refusalOf(question); !reason.isEmpty()) {
        return reason;
    }
    if (question.rightCount() != 1) {
        return QStringLiteral("верных ответов %1, а в Aiken он один (сохраните тест в GIFT)")
            .arg(question.rightCount());
    }
    if (readsAsAnswerLine(question.text.trimmed())) {
        return kReadAsAnswer;
    }
    return {};
}

QString write(const std::vector<ForeignQuestion>& questions) {
    static const QString kLetters = QStringLiteral("ABCD");
    QString text;
    for (const ForeignQuestion& question : questions) {
        text += question.text.trimmed() + QLatin1Char('\n');
        qsizetype rightIndex = 0;
        for (qsizetype i = 0; i < question.answers.size(); ++i) {
            text +=
                QStringLiteral("%1. %2\n").arg(kLetters.at(i), question.answers.at(i).trimmed());
            if (question.right.at(static_cast<std::size_t>(i))) {
                rightIndex = i;
            }
        }
        text += QStringLiteral("ANSWER: %1\n\n").arg(kLetters.at(rightIndex));
    }
    return text;
}

}  // namespace aiken_format
