// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/aiken_format.h"

#include <QRegularExpression>

namespace aiken_format {

namespace {

// "A. text", "B) text" or "C)text": a capital Latin letter and a point or a bracket begin an
// answer, the blank after them is not needed ("B." alone is an empty answer). Moodle reads the
// lines so, a question text such as "U.S. capital?" among them.
const QRegularExpression& answerLine() {
    static const QRegularExpression kAnswer(QStringLiteral("^([A-Z])[.)](.*)$"));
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

// A question being read: its text line and its answers with their letters.
struct OpenQuestion {
    QString textLine;
    QString letters;
    ForeignQuestion question;

    bool started() const { return !textLine.isEmpty() || !letters.isEmpty(); }
};

ForeignQuestion finished(OpenQuestion& open) {
    ForeignQuestion question = std::move(open.question);
    question.text = open.textLine;
    question.right.resize(static_cast<std::size_t>(question.answers.size()), false);
    if (question.fault.isEmpty()) {
        // An answer without text is no answer in Moodle; here it would be one left out, with
        // the letters after it moved: the question is refused instead.
        const qsizetype empty = question.answers.indexOf(QString());
        if (empty >= 0) {
            question.fault = QStringLiteral("ответ %1 пустой").arg(open.letters.at(empty));
        }
    }
    open = OpenQuestion{};
    return question;
}

// A line too long for a message is shown by its start.
QString shortened(const QString& line) {
    constexpr qsizetype kShown = 60;
    return line.size() <= kShown ? line : line.left(kShown) + QStringLiteral("…");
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
        // Moodle passes over lines shorter than an answer's letter and mark.
        if (line.size() < 2) {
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
            // Every other line begins a question, as in Moodle: a line before it that no answers
            // followed (a heading, say) is left out and named, never joined to this one.
            if (!open.letters.isEmpty()) {
                endWithoutAnswerLine();
            } else if (open.started()) {
                open.question.fault =
                    QStringLiteral("строка «%1» без ответов и строки ANSWER пропущена")
                        .arg(shortened(open.textLine));
                questions.push_back(finished(open));
            }
            open.textLine = line;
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
    const QString text = question.text.trimmed();
    if (readsAsAnswerLine(text)) {
        return kReadAsAnswer;
    }
    if (text.size() < 2) {
        return QStringLiteral("текст вопроса из одного символа Moodle в Aiken пропускает");
    }
    return {};
}

QString write(const std::vector<ForeignQuestion>& questions) {
    QString text;
    for (const ForeignQuestion& question : questions) {
        text += question.text.trimmed() + QLatin1Char('\n');
        // The answers that are there, lettered from A in their order.
        QChar letter = u'A';
        QChar rightLetter = letter;
        for (qsizetype i = 0; i < question.answers.size(); ++i) {
            if (question.answers.at(i).isEmpty()) {
                continue;
            }
            text += QStringLiteral("%1. %2\n").arg(letter, question.answers.at(i).trimmed());
            if (question.right.at(static_cast<std::size_t>(i))) {
                rightLetter = letter;
            }
            letter = QChar(letter.unicode() + 1);
        }
        text += QStringLiteral("ANSWER: %1\n\n").arg(rightLetter);
    }
    return text;
}

}  // namespace aiken_format
