// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test to and from the text files of learning platforms: Moodle's Aiken and GIFT formats.
// Import turns a file into the seven-line blocks of the test text; export writes the active
// test's bank in UTF-8.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "exchange/foreign_question.h"

struct QuestionRecord;

enum class ExchangeFormat { Aiken, Gift };

namespace test_exchange {

// A larger file is no test; it is not read.
constexpr qint64 kMaxImportBytes = qint64{16} << 20;

// "Aiken" or "GIFT".
QString formatName(ExchangeFormat format);

// The format of a file to import: GIFT for a .gift name; otherwise Aiken when some line begins
// with "ANSWER:", else GIFT (Moodle saves GIFT files as .txt too).
ExchangeFormat formatOfFile(const QString& fileName, const QString& text);

// The text of a file's bytes: UTF-8 (with or without a byte-order mark) when they are valid
// UTF-8, else Windows-1251; line breaks of every kind become '\n'.
QString textOfFile(const QByteArray& bytes);

ImportOutcome importText(const QString& text, ExchangeFormat format);

// The lines of the text field after an import: the imported lines alone, or appended after the
// field's own lines (its blank lines at the end left out, so that no block is shifted).
QString fieldTextAfterImport(const QString& fieldText, const QStringList& imported, bool append);

// What to tell the teacher after an import: how many questions came in and every refused one
// with its number and reason, every one that came in without some of its answers and which;
// empty when every question of a non-empty file came in whole.
QString importMessage(const ImportOutcome& outcome, ExchangeFormat format);

struct ExportOutcome {
    int questions = 0;
    // The file's contents in UTF-8; empty when some question cannot be written.
    QByteArray contents;
    // Questions that cannot be written in the format; when there are any, nothing is written.
    std::vector<Refusal> refused;
    // Numbers of the questions whose picture stays behind.
    std::vector<int> picturesLeft;

    bool writable() const { return questions > 0 && refused.empty(); }
};

ExportOutcome exportQuestions(const std::vector<QuestionRecord>& records, ExchangeFormat format);

// The message after an export: where it went and which pictures stayed behind, or why nothing
// was written.
QString exportMessage(const ExportOutcome& outcome, const QString& path, ExchangeFormat format);

}  // namespace test_exchange
