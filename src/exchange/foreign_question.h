// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multiple-choice question as the exchange formats (Aiken, GIFT) carry it, and its ways into
// the seven lines of the test text and out of a bank record.

#include <QString>
#include <QStringList>
#include <vector>

#include "bank/test_text.h"

struct QuestionRecord;

struct ForeignQuestion {
    QString text;
    // In the order of the file or the record; an empty text is an answer that is not there (a
    // bank record's empty answer field). Readers of files never leave one empty: an answer the
    // file gives without text is a fault.
    QStringList answers;
    std::vector<bool> right;  // one flag per answer
    // The picture's file name; empty for none. The formats cannot carry the picture itself.
    QString picture;
    // What made the question unreadable or of another kind, found while reading it; empty
    // when it was read whole.
    QString fault;
    // What a question that is read was imported without (other accepted answers that the key
    // of this program cannot hold); empty when it came in whole.
    QString leftOut;

    int rightCount() const;
    int presentCount() const;
};

// A question of a file that did not become a block, with its number in the file (from 1).
struct Refusal {
    int question = 0;
    QString reason;
};

struct ImportOutcome {
    // Seven lines per imported question, as the main window's text field holds them.
    QStringList lines;
    // Questions met in the file, imported or not.
    int found = 0;
    std::vector<Refusal> refused;
    // Imported questions that came in with something left out, and what.
    std::vector<Refusal> leftOut;

    int imported() const;
};

namespace foreign_question {

// The largest number of answers a question can have, and the smallest.
constexpr int kMaxAnswers = 4;
constexpr int kMinAnswers = 2;

// The line of the test text that stands for an answer that is not there.
inline const QString& kMissingAnswerLine = test_text::kMissingAnswer;

// Why the question cannot become a block of the test text, or empty when it can: two to four
// answers there, at least one of them right and no right one missing, and texts that are not
// blank, have a Windows-1251 code for every character and fit the record's 255 characters.
QString refusalOf(const ForeignQuestion& question);

// The seven lines of an acceptable question: the text, the four answer lines (the missing
// marker for each answer that is not there), the numbers of the right answers in ascending
// order and "n" (no picture: a picture does not travel in a file).
QStringList blockOf(const ForeignQuestion& question);

// Imports the questions in file order; the refused ones are listed with their numbers.
ImportOutcome collect(const std::vector<ForeignQuestion>& questions);

// A bank record as a question: its texts (an empty answer field, or one holding just the
// missing-answer marker, is an answer not there), the answers its code names, its picture. A
// code that names no answer, a number other than 1 to 4 or an answer that is not there is a
// fault.
ForeignQuestion fromRecord(const QuestionRecord& record);

// Surrounding blanks removed, and each line break with the blanks around it made one space.
QString oneLine(const QString& text);

}  // namespace foreign_question
