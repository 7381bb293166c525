// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/test_exchange.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "bank/question_record.h"
#include "bank/test_text.h"
#include "core/plain_text_loader.h"
#include "exchange/aiken_format.h"
#include "exchange/gift_format.h"

namespace test_exchange {

namespace {

QString numberList(const std::vector<int>& numbers) {
    QStringList texts;
    for (const int number : numbers) {
        texts.append(QString::number(number));
    }
    return texts.join(QStringLiteral(", "));
}

// Ends with its own full stop, so callers add none. An empty list would give just that stop; both
// callers check for refusals first.
QString refusalList(const std::vector<Refusal>& refused) {
    QStringList lines;
    for (const Refusal& refusal : refused) {
        // The reason is put in last, so a "%1" inside it is not taken for a placeholder.
        lines.append(QStringLiteral("вопрос %1 — %2").arg(refusal.question).arg(refusal.reason));
    }
    return lines.join(QStringLiteral(";\n")) + QLatin1Char('.');
}

}  // namespace

QString formatName(ExchangeFormat format) {
    return format == ExchangeFormat::Aiken ? QStringLiteral("Aiken") : QStringLiteral("GIFT");
}

ExchangeFormat formatOfFile(const QString& fileName, const QString& text) {
    if (QFileInfo(fileName).suffix().compare(u"gift", Qt::CaseInsensitive) == 0) {
        return ExchangeFormat::Gift;
    }
    // MultilineOption makes "^" match at the start of every line and not just of the text; "answer
    // :" counts as well.
    static const QRegularExpression kAnswerLine(
        QStringLiteral("^\\s*ANSWER\\s*:"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return kAnswerLine.match(text).hasMatch() ? ExchangeFormat::Aiken : ExchangeFormat::Gift;
}

QString textOfFile(const QByteArray& bytes) {
    return plain_text_loader::decode(bytes);
}

ImportOutcome importText(const QString& text, ExchangeFormat format) {
    return foreign_question::collect(format == ExchangeFormat::Aiken ? aiken_format::read(text)
                                                                     : gift_format::read(text));
}

QString fieldTextAfterImport(const QString& fieldText, const QStringList& imported, bool append) {
    // Without append the field's old text is dropped entirely.
    QStringList lines = append ? test_text::splitLines(fieldText) : QStringList();
    lines += imported;
    return lines.join(QLatin1Char('\n'));
}

QString importMessage(const ImportOutcome& outcome, ExchangeFormat format) {
    if (outcome.found == 0) {
        return QStringLiteral("В файле нет ни одного вопроса в формате %1: текст теста не изменён.")
            .arg(formatName(format));
    }
    if (outcome.refused.empty() && outcome.leftOut.empty()) {
        return {};
    }
    QString message =
        outcome.imported() == 0
            ? QStringLiteral("Ни один вопрос не импортирован, текст теста не изменён.")
            : QStringLiteral("Импортировано вопросов: %1 из %2.")
                  .arg(outcome.imported())
                  .arg(outcome.found);
    if (!outcome.refused.empty()) {
        message += QStringLiteral("\nНе импортированы:\n") + refusalList(outcome.refused);
    }
    if (!outcome.leftOut.empty()) {
        message += QStringLiteral("\nИмпортированы не полностью:\n") + refusalList(outcome.leftOut);
    }
    return message;
}

ExportOutcome exportQuestions(const std::vector<QuestionRecord>& records, ExchangeFormat format) {
    ExportOutcome outcome;
    std::vector<ForeignQuestion> questions;
    questions.reserve(records.size());
    for (const QuestionRecord& record : records) {
        ForeignQuestion question = foreign_question::fromRecord(record);
        // Counted before it is used, so the numbers in refused and picturesLeft start at 1 and
        // follow the order of records.
        ++outcome.questions;
        const QString reason = format == ExchangeFormat::Aiken
                                   ? aiken_format::writeRefusalOf(question)
                                   : gift_format::writeRefusalOf(question);
        // The loop goes on after a refusal, so that the message can list all the questions that
        // stand in the way.
        if (!reason.isEmpty()) {
            outcome.refused.push_back({outcome.questions, reason});
        }
        if (!question.picture.isEmpty()) {
            outcome.picturesLeft.push_back(outcome.questions);
        }
        // Moved only here, after the last use of question.
        questions.push_back(std::move(question));
    }
    // A single refusal, or an empty test, leaves contents empty; the writers never receive a
    // question that was refused.
    if (outcome.writable()) {
        const QString text = format == ExchangeFormat::Aiken ? aiken_format::write(questions)
                                                             : gift_format::write(questions);
        outcome.contents = text.toUtf8();
    }
    return outcome;
}

QString exportMessage(const ExportOutcome& outcome, const QString& path, ExchangeFormat format) {
    const QString name = formatName(format);
    if (outcome.questions == 0) {
        return QStringLiteral("В тесте нет вопросов: сохранять в файл нечего.");
    }
    // Refusals are reported before path is used, since in that case there are no contents to save.
    if (!outcome.refused.empty()) {
        return QStringLiteral(
                   "Тест не сохранён в формате %1: этот формат не может передать "
                   "вопросы\n%2")
            .arg(name, refusalList(outcome.refused));
    }
    QString message = QStringLiteral("Тест сохранён в формате %1 в файл\n%2\nВопросов: %3.")
                          .arg(name, QDir::toNativeSeparators(path))
                          .arg(outcome.questions);
    if (!outcome.picturesLeft.empty()) {
        // Only the GIFT writer names the picture in a comment, so for Aiken the second placeholder
        // is filled with nothing.
        message += QStringLiteral(
                       "\nРисунки в файл не переносятся: вопросы %1 останутся без "
                       "рисунка%2.")
                       .arg(numberList(outcome.picturesLeft),
                            format == ExchangeFormat::Gift
                                ? QStringLiteral(" (имя рисунка записано в комментарии)")
                                : QString());
    }
    return message;
}

}  // namespace test_exchange
