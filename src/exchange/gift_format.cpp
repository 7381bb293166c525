// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/gift_format.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace gift_format {

namespace {

const QString kEscaped = QStringLiteral("~=#{}:\\");

// A text with its escapes resolved, each character knowing whether it was escaped, so that the
// format's marks are looked for only among the characters written plainly.
class MarkedText {
public:
    static MarkedText of(const QString& raw) {
        MarkedText text;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            const QChar next = i + 1 < raw.size() ? raw.at(i + 1) : QChar();
            if (c == u'\\' && (kEscaped.contains(next) || next == u'n')) {
                text.append(next == u'n' ? QChar(u'\n') : next, true);
                ++i;
            } else {
                text.append(c, false);
            }
        }
        return text;
    }

    qsizetype size() const { return chars_.size(); }
    // True when the character at i is c, written unescaped.
    bool isMark(qsizetype i, QChar c) const {
        return i >= 0 && i < size() && chars_.at(i) == c && !escaped_[static_cast<std::size_t>(i)];
    }
    const QString& chars() const { return chars_; }

    // The first place at or after from where mark stands unescaped, or -1.
    qsizetype find(QStringView mark, qsizetype from = 0) const {
        for (qsizetype i = from; i + mark.size() <= size(); ++i) {
            bool found = true;
            for (qsizetype j = 0; j < mark.size() && found; ++j) {
                found =
                    chars_.at(i + j) == mark.at(j) && !escaped_[static_cast<std::size_t>(i + j)];
            }
            if (found) {
                return i;
            }
        }
        return -1;
    }

    MarkedText mid(qsizetype from, qsizetype length = -1) const {
        MarkedText part;
        const qsizetype end = length < 0 ? size() : std::min(size(), from + length);
        for (qsizetype i = from; i < end; ++i) {
            part.append(chars_.at(i), escaped_[static_cast<std::size_t>(i)]);
        }
        return part;
    }

    qsizetype firstNonBlank() const {
        qsizetype i = 0;
        while (i < size() && chars_.at(i).isSpace()) {
            ++i;
        }
        return i;
    }

private:
    void append(QChar c, bool escaped) {
        chars_.append(c);
        escaped_.push_back(escaped);
    }

    QString chars_;
    std::vector<bool> escaped_;
};

enum class TextFormat { Plain, Html };

// Removes a leading format mark ("[html]", "[plain]", "[moodle]", "[markdown]") from text and
// says which format it names; without a mark the text keeps the format it inherits.
TextFormat takeFormat(QString& text, TextFormat inherited) {
    static const QRegularExpression kMark(
        QStringLiteral("^\\s*\\[(html|plain|moodle|markdown)\\]"));
    const auto mark = kMark.match(text);
    if (!mark.hasMatch()) {
        return inherited;
    }
    text.remove(0, mark.capturedLength());
    return mark.captured(1) == u"html" ? TextFormat::Html : TextFormat::Plain;
}

// The text of HTML as a reader sees it: tags dropped, the usual entities decoded, blanks
// collapsed.
QString textOfHtml(const QString& html) {
    static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression kEntity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos|nbsp);"));
    QString text = html;
    text.replace(kTag, QStringLiteral(" "));
    QString decoded;
    qsizetype done = 0;
    for (auto it = kEntity.globalMatch(text); it.hasNext();) {
        const auto entity = it.next();
        decoded += QStringView(text).mid(done, entity.capturedStart() - done);
        const QString name = entity.captured(1);
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            const char32_t code = name.mid(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
            decoded += QString::fromUcs4(&code, 1);
        } else {
            static const QHash<QString, QString> kNamed = {
                {QStringLiteral("amp"), QStringLiteral("&")},
                {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},
                {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")},
                {QStringLiteral("nbsp"), QStringLiteral(" ")}};
            decoded += kNamed.value(name);
        }
        done = entity.capturedEnd();
    }
    decoded += QStringView(text).mid(done);
    return decoded.simplified();
}

QString textIn(const QString& text, TextFormat format) {
    return format == TextFormat::Html ? textOfHtml(text) : foreign_question::oneLine(text);
}

// The kind of a question whose answer part is not a list of choices, or empty for choices.
QString otherKindOf(const MarkedText& answers) {
    const QString plain = answers.chars().trimmed();
    if (plain.isEmpty()) {
        return QStringLiteral("эссе");
    }
    if (answers.isMark(answers.firstNonBlank(), u'#')) {
        return QStringLiteral("числовой ответ");
    }
    if (answers.find(u"~") >= 0) {
        return {};
    }
    if (answers.find(u"->") >= 0) {
        return QStringLiteral("соответствие");
    }
    const qsizetype feedback = answers.find(u"#");
    const QString word = answers.mid(0, feedback).chars().trimmed().toUpper();
    if (word == u"T" || word == u"TRUE" || word == u"F" || word == u"FALSE") {
        return QStringLiteral("верно/неверно");
    }
    return QStringLiteral("короткий ответ");
}

// The weight "%50%" or "%-100%" at the start of a choice, removed from it.
std::optional<double> takeWeight(MarkedText& choice) {
    static const QRegularExpression kWeight(QStringLiteral("^\\s*%(-?[0-9]+(?:[.,][0-9]*)?)%"));
    const auto weight = kWeight.match(choice.chars());
    if (!weight.hasMatch()) {
        return std::nullopt;
    }
    choice = choice.mid(weight.capturedLength());
    return weight.captured(1).replace(u',', u'.').toDouble();
}

void readChoices(MarkedText answers, TextFormat format, ForeignQuestion& question) {
    if (const qsizetype general = answers.find(u"####"); general >= 0) {
        answers = answers.mid(0, general);
    }
    std::vector<qsizetype> marks;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (answers.isMark(i, u'=') || answers.isMark(i, u'~')) {
            marks.push_back(i);
        }
    }
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const qsizetype from = marks[k] + 1;
        const qsizetype to = k + 1 < marks.size() ? marks[k + 1] : answers.size();
        MarkedText choice = answers.mid(from, to - from);
        const std::optional<double> weight = takeWeight(choice);
        if (const qsizetype feedback = choice.find(u"#"); feedback >= 0) {
            choice = choice.mid(0, feedback);
        }
        QString text = choice.chars();
        const TextFormat own = takeFormat(text, format);
        question.answers.append(textIn(text, own));
        const bool marked = answers.chars().at(marks[k]) == u'=';
        question.right.push_back(weight ? *weight > 0 : marked);
    }
}

ForeignQuestion readQuestion(const MarkedText& text) {
    ForeignQuestion question;
    qsizetype start = text.firstNonBlank();
    if (text.isMark(start, u':') && text.isMark(start + 1, u':')) {
        const qsizetype titleEnd = text.find(u"::", start + 2);
        if (titleEnd < 0) {
            question.fault = QStringLiteral("название вопроса не закрыто знаками «::»");
            return question;
        }
        start = titleEnd + 2;
    }
    const qsizetype open = text.find(u"{", start);
    if (open < 0) {
        question.text = foreign_question::oneLine(text.mid(start).chars());
        question.fault = QStringLiteral("не вопрос с выбором ответа: нет ответов в скобках { }");
        return question;
    }
    const qsizetype close = text.find(u"}", open + 1);
    if (close < 0) {
        question.fault = QStringLiteral("нет закрывающей скобки «}» после ответов");
        return question;
    }
    QString before = text.mid(start, open - start).chars();
    const TextFormat format = takeFormat(before, TextFormat::Plain);
    question.text = textIn(before, format);
    // Text after the answers makes a question with a gap where the answer goes.
    if (const QString after = textIn(text.mid(close + 1).chars(), format); !after.isEmpty()) {
        question.text = (question.text + QStringLiteral(" _____ ") + after).trimmed();
    }
    const MarkedText answers = text.mid(open + 1, close - open - 1);
    if (const QString kind = otherKindOf(answers); !kind.isEmpty()) {
        question.fault = QStringLiteral("не вопрос с выбором ответа (%1)").arg(kind);
        return question;
    }
    readChoices(answers, format, question);
    return question;
}

bool isComment(const QString& line) {
    return line.trimmed().startsWith(QStringLiteral("//"));
}

bool isCategory(const QString& line) {
    return line.trimmed().startsWith(QStringLiteral("$CATEGORY:"));
}

// Unescaped opening minus closing braces of a line.
int braceBalance(const QString& line) {
    const MarkedText text = MarkedText::of(line);
    int balance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.isMark(i, u'{')) {
            ++balance;
        } else if (text.isMark(i, u'}')) {
            --balance;
        }
    }
    return balance;
}

// The questions' lines: blank lines separate questions (not inside the braces of answers);
// comment and category lines are left out.
std::vector<QStringList> questionLines(const QString& text) {
    std::vector<QStringList> questions;
    QStringList current;
    int depth = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (isComment(line) || isCategory(line)) {
            continue;
        }
        if (line.trimmed().isEmpty() && depth == 0) {
            if (!current.isEmpty()) {
                questions.push_back(std::move(current));
                current.clear();
            }
            continue;
        }
        current.append(line);
        depth = std::max(0, depth + braceBalance(line));
    }
    if (!current.isEmpty()) {
        questions.push_back(std::move(current));
    }
    return questions;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (kEscaped.contains(c)) {
            out.append(u'\\');
        }
        out.append(c);
    }
    return out;
}

// 100 shared among the right answers: "50", "33.33333", "25".
QString shareOfRight(int rightCount) {
    QString share = QString::number(100.0 / rightCount, 'f', 5);
    while (share.endsWith(u'0')) {
        share.chop(1);
    }
    if (share.endsWith(u'.')) {
        share.chop(1);
    }
    return share;
}

}  // namespace

std::vector<ForeignQuestion> read(const QString& text) {
    std::vector<ForeignQuestion> questions;
    for (const QStringList& lines : questionLines(text)) {
        questions.push_back(readQuestion(MarkedText::of(lines.join(QLatin1Char('\n')))));
    }
    return questions;
}

QString writeRefusalOf(const ForeignQuestion& question) {
    return foreign_question::refusalOf(question);
}

QString write(const std::vector<ForeignQuestion>& questions) {
    QString out;
    for (const ForeignQuestion& question : questions) {
        if (!question.picture.isEmpty()) {
            out += QStringLiteral("// Рисунок: %1 (сам рисунок в файл не переносится)\n")
                       .arg(question.picture);
        }
        QString text = escaped(question.text.trimmed());
        // A text that would read as a comment or a format mark is marked as plain text.
        if (text.startsWith(QStringLiteral("//")) || text.startsWith(u'[')) {
            text.prepend(QStringLiteral("[plain]"));
        }
        out += text + QStringLiteral(" {\n");
        const int rightCount = question.rightCount();
        for (qsizetype i = 0; i < question.answers.size(); ++i) {
            const bool right = question.right.at(static_cast<std::size_t>(i));
            QString answer = escaped(question.answers.at(i).trimmed());
            if (answer.startsWith(u'[')) {
                answer.prepend(QStringLiteral("[plain]"));
            }
            QString mark;
            if (rightCount > 1) {
                mark = right ? QStringLiteral("~%%1%").arg(shareOfRight(rightCount))
                             : QStringLiteral("~%-100%");
            } else if (answer.startsWith(u'%')) {
                // An explicit weight, so that the answer's own "%" is not read as one.
                mark = right ? QStringLiteral("=%100%") : QStringLiteral("~%0%");
            } else {
                mark = right ? QStringLiteral("=") : QStringLiteral("~");
            }
            out += QLatin1Char('\t') + mark + answer + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n\n");
    }
    return out;
}

}  // namespace gift_format
