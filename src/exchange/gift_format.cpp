// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/gift_format.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <optional>

namespace gift_format {

namespace {

// A backslash before a character outside this set, "n" apart, stays an ordinary backslash. "[",
// "%" and "/" are not in the set, so write() needs other means for texts that begin with them.
const QString kEscaped = QStringLiteral("~=#{}:\\");

// A text with its escapes resolved, each character knowing whether it was escaped, so that the
// format's marks are looked for only among the characters written plainly.
class MarkedText {
public:
    static MarkedText of(const QString& raw) {
        MarkedText text;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            // At the last character next is a null QChar, which is not in kEscaped, so a backslash
            // that ends the text is kept as itself.
            const QChar next = i + 1 < raw.size() ? raw.at(i + 1) : QChar();
            if (c == u'\\' && (kEscaped.contains(next) || next == u'n')) {
                text.append(next == u'n' ? QChar(u'\n') : next, true);
                // Steps over the second character of the pair: "a\=b" becomes the three characters
                // "a=b" with only "=" flagged as escaped.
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
        // The range check lets callers ask about start + 1, or about firstNonBlank() of a blank
        // text, without looking at the length first.
        return i >= 0 && i < size() && chars_.at(i) == c && !escaped_[static_cast<std::size_t>(i)];
    }
    const QString& chars() const { return chars_; }

    // The first place at or after from where mark stands unescaped, or -1.
    qsizetype find(QStringView mark, qsizetype from = 0) const {
        for (qsizetype i = from; i + mark.size() <= size(); ++i) {
            bool found = true;
            for (qsizetype j = 0; j < mark.size() && found; ++j) {
                // Every character of the mark has to be plain, so "#\###" does not count as
                // "####".
                found =
                    chars_.at(i + j) == mark.at(j) && !escaped_[static_cast<std::size_t>(i + j)];
            }
            if (found) {
                return i;
            }
        }
        return -1;
    }

    // The flags are copied with the characters, so a part can be searched for marks just like the
    // whole. A negative length means up to the end, which lets a find() result of -1 be passed
    // straight in as the length.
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
    // of() and mid() build their texts through here, which keeps chars_ and escaped_ equally long;
    // isMark(), find() and mid() use one index for both.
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
    // The match includes the blanks before the mark, so they go too. Just one mark is removed:
    // "[plain][html] x" leaves "[html] x", which is what write() counts on when it puts "[plain]"
    // first.
    text.remove(0, mark.capturedLength());
    // Only "html" leads to textOfHtml(); "moodle" and "markdown" are handled as plain text.
    return mark.captured(1) == u"html" ? TextFormat::Html : TextFormat::Plain;
}

// The text of HTML as a reader sees it: tags dropped, the usual entities decoded, blanks
// collapsed.
QString textOfHtml(const QString& html) {
    static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression kEntity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos|nbsp);"));
    QString text = html;
    // Tags go before entities are decoded, so "&lt;b&gt;" survives as "<b>". The blank put in
    // keeps neighbours apart: "a<br>b" becomes "a b".
    text.replace(kTag, QStringLiteral(" "));
    QString decoded;
    qsizetype done = 0;
    // Decoded text goes into a separate string and is not scanned again, so "&amp;lt;" ends as
    // "&lt;" and not as "<".
    for (auto it = kEntity.globalMatch(text); it.hasNext();) {
        const auto entity = it.next();
        decoded += QStringView(text).mid(done, entity.capturedStart() - done);
        const QString name = entity.captured(1);
        if (name.startsWith(u'#')) {
            // "#x41" is read from its third character in base 16 and "#65" from its second in base
            // 10; both give 65, the letter "A".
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

// The answer part of a true/false question ("T", "TRUE", "F", "FALSE", feedback after '#'
// aside): whether the statement is true; nothing for an answer part of another kind.
std::optional<bool> trueFalseOf(const MarkedText& answers) {
    const qsizetype feedback = answers.find(u"#");
    const QString word = answers.mid(0, feedback).chars().trimmed().toUpper();
    if (word == u"T" || word == u"TRUE") {
        return true;
    }
    if (word == u"F" || word == u"FALSE") {
        return false;
    }
    return std::nullopt;
}

// The kind of a question whose answer part is neither choices nor true/false, or empty.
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
    return QStringLiteral("короткий ответ");
}

// The weight "%50%" or "%-100%" at the start of a '~' choice, removed from it. Only what Moodle
// takes for a weight is one: one or two digits, a point, more digits ("%100%", "%33.3%").
std::optional<double> takeWeight(MarkedText& choice) {
    static const QRegularExpression kWeight(QStringLiteral("^\\s*%(-*)([0-9]{1,2}\\.?[0-9]*)%"));
    const auto weight = kWeight.match(choice.chars());
    if (!weight.hasMatch()) {
        return std::nullopt;
    }
    choice = choice.mid(weight.capturedLength());
    const double size = weight.captured(2).toDouble();
    return weight.captured(1).isEmpty() ? size : -size;
}

// One choice of the answer part as Moodle reads it: after '=' the text is taken whole (a "%"
// there is text), after '~' a weight may come first.
struct Choice {
    QString text;
    bool marked = false;  // written with '='
    std::optional<double> weight;

    // Moodle gives an '=' choice, or one of a weight of 100 % or more, full marks.
    bool full() const { return marked || (weight && *weight >= 100); }
};

std::vector<Choice> choicesOf(MarkedText answers, TextFormat format) {
    if (const qsizetype general = answers.find(u"####"); general >= 0) {
        answers = answers.mid(0, general);
    }
    std::vector<qsizetype> marks;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (answers.isMark(i, u'=') || answers.isMark(i, u'~')) {
            marks.push_back(i);
        }
    }
    std::vector<Choice> choices;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const qsizetype from = marks[k] + 1;
        const qsizetype to = k + 1 < marks.size() ? marks[k + 1] : answers.size();
        MarkedText part = answers.mid(from, to - from);
        Choice choice;
        choice.marked = answers.chars().at(marks[k]) == u'=';
        if (!choice.marked) {
            choice.weight = takeWeight(part);
        }
        if (const qsizetype feedback = part.find(u"#"); feedback >= 0) {
            part = part.mid(0, feedback);
        }
        QString text = part.chars();
        const TextFormat own = takeFormat(text, format);
        choice.text = textIn(text, own);
        choices.push_back(std::move(choice));
    }
    return choices;
}

// A text for a message, by its start when it is long.
QString shownText(const QString& text) {
    constexpr qsizetype kShownChars = 60;
    return text.size() <= kShownChars ? text : text.left(kShownChars) + QStringLiteral("…");
}

// The texts quoted for a message, the first few of many, so that no file makes the message too
// long to show.
QString quotedList(const QStringList& texts) {
    constexpr qsizetype kShownTexts = 5;
    QStringList quoted;
    for (const QString& text : texts.mid(0, kShownTexts)) {
        quoted.append(QStringLiteral("«%1»").arg(shownText(text)));
    }
    if (texts.size() > kShownTexts) {
        quoted.append(QStringLiteral("и ещё %1").arg(texts.size() - kShownTexts));
    }
    return quoted.join(QStringLiteral(", "));
}

// A share such as 99.99999 % is what Moodle takes for 100 %: it compares the sum rounded to
// hundredths of the whole.
bool isWhole(double percent) {
    return std::abs(percent - 100.0) < 0.5;
}

QString percentText(double percent) {
    return QString::number(percent, 'g', 6);
}

// The choices as this program's question. With an '=' choice, Moodle's question takes one
// answer: the first full-mark choice is the right one, other full-mark ones are left out (this
// program's key would need them all), partial weights earn no right answer here. Without one,
// the positively weighted choices are the right ones when their weights make 100 %.
void readChoices(const MarkedText& answers, TextFormat format, ForeignQuestion& question) {
    const std::vector<Choice> choices = choicesOf(answers, format);
    const bool single =
        std::any_of(choices.begin(), choices.end(), [](const Choice& c) { return c.marked; });
    std::optional<QString> rightText;
    QStringList leftOut;
    double positive = 0;
    for (const Choice& choice : choices) {
        if (single && choice.full()) {
            if (rightText) {
                leftOut.append(choice.text);
                continue;
            }
            rightText = choice.text;
        }
        const bool right = single ? choice.full() : choice.weight && *choice.weight > 0;
        if (right && !single) {
            positive += *choice.weight;
        }
        question.answers.append(choice.text);
        question.right.push_back(right);
    }
    if (const qsizetype empty = question.answers.indexOf(QString()); empty >= 0) {
        question.fault = QStringLiteral("ответ %1 пустой").arg(empty + 1);
    } else if (!single && positive > 0 && !isWhole(positive)) {
        question.fault =
            QStringLiteral("положительные веса ответов дают в сумме %1 %, а нужно 100 %")
                .arg(percentText(positive));
    } else if (!leftOut.isEmpty()) {
        question.leftOut = QStringLiteral(
                               "верным взят ответ «%1», не импортированы другие "
                               "верные ответы: %2")
                               .arg(shownText(rightText.value_or(QString())),
                                    quotedList(leftOut));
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
    if (const std::optional<bool> isTrue = trueFalseOf(answers)) {
        question.answers = QStringList{QStringLiteral("Верно"), QStringLiteral("Неверно")};
        question.right = {*isTrue, !*isTrue};
        return question;
    }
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
    // Lines can be resolved one at a time because a backslash before a line break is not an
    // escape, so no escape spans two lines.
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
        // Skipped before anything else, so such a line neither ends a question nor changes depth,
        // whatever braces it holds.
        if (isComment(line) || isCategory(line)) {
            continue;
        }
        // depth still describes the lines before this one; above zero, the blank line belongs to
        // the answers and is kept.
        if (line.trimmed().isEmpty() && depth == 0) {
            if (!current.isEmpty()) {
                questions.push_back(std::move(current));
                // A moved-from list has no promised contents, so it is emptied before the next
                // question is gathered.
                current.clear();
            }
            continue;
        }
        current.append(line);
        // Held at zero, because a stray "}" would otherwise make depth negative and the next blank
        // line would no longer separate questions.
        depth = std::max(0, depth + braceBalance(line));
    }
    if (!current.isEmpty()) {
        // The last question need not be followed by a blank line.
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

const QString kPlainMark = QStringLiteral("[plain]");

// Whether an escaped text must be marked as plain so that Moodle shows it as typed: one that
// begins like a format mark, or holds what Moodle's default format would take for HTML (a tag
// or an entity). Plain text keeps its blanks, where HTML with entities would lose doubled ones.
bool needsPlainMark(const QString& text) {
    return text.startsWith(u'[') || text.contains(u'<') || text.contains(u'&');
}

// 100 shared among the right answers: "50", "33.33333", "25".
QString shareOfRight(int rightCount) {
    QString share = QString::number(100.0 / rightCount, 'f', 5);
    // The zeros stop at the point: 2 right answers give "50.00000", then "50." and finally "50".
    // rightCount must not be zero; write() calls this only for two or more.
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
        // The lines are joined before the escapes are resolved, since the answers may span several
        // lines. Each block gives one question, a faulty one included, so positions in the result
        // match those in the text.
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
        if (text.startsWith(QStringLiteral("//")) || needsPlainMark(text)) {
            text.prepend(kPlainMark);
        }
        out += text + QStringLiteral(" {\n");
        const int rightCount = question.rightCount();
        for (qsizetype i = 0; i < question.answers.size(); ++i) {
            if (question.answers.at(i).isEmpty()) {
                continue;  // not there
            }
            const bool right = question.right.at(static_cast<std::size_t>(i));
            QString answer = escaped(question.answers.at(i).trimmed());
            if (needsPlainMark(answer)) {
                answer.prepend(kPlainMark);
            }
            QString mark;
            if (rightCount > 1) {
                mark = right ? QStringLiteral("~%%1%").arg(shareOfRight(rightCount))
                             : QStringLiteral("~%-100%");
            } else if (right) {
                // Moodle reads no weight after '=': an answer's own leading "%" stays text.
                mark = QStringLiteral("=");
            } else {
                // After '~' a leading "%" could read as a weight; an explicit one comes first.
                mark = answer.startsWith(u'%') ? QStringLiteral("~%0%") : QStringLiteral("~");
            }
            out += QLatin1Char('\t') + mark + answer + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n\n");
    }
    return out;
}

}  // namespace gift_format
