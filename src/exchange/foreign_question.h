// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multiple-choice question as the exchange formats (Aiken, GIFT) carry it, and its ways into
// the seven lines of the test text and out of a bank record.

#include <QString>
#include <QStringList>
#include <vector>

struct QuestionRecord;

struct ForeignQuestion {
    QString text;
    QStringList answers;
    std::vector<bool> right;  // one flag per answer
    // The picture's file name; empty for none. The formats cannot carry the picture itself.
    QString picture;
    // What made the question unreadable or of another kind, found while reading it; empty
    // when it was read whole.
    QString fault;

    int rightCount() const;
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

    int imported() const;
};

namespace foreign_question {

// Why the question cannot become a block of the test text, or empty when it can: exactly four
// answers, at least one right, and five texts that are not blank, have a Windows-1251 code for
// every character and fit the record's 255 characters.
QString refusalOf(const ForeignQuestion& question);

// The seven lines of an acceptable question: the text, the four answers, the numbers of the
// right answers in ascending order and "n" (no picture: a picture does not travel in a file).
QStringList blockOf(const ForeignQuestion& question);

// Imports the questions in file order; the refused ones are listed with their numbers.
ImportOutcome collect(const std::vector<ForeignQuestion>& questions);

// A bank record as a question: its texts, the answers its code names, its picture. A code that
// names no answer or a number other than 1 to 4 is a fault.
ForeignQuestion fromRecord(const QuestionRecord& record);

// Surrounding blanks removed, and each line break with the blanks around it made one space.
QString oneLine(const QString& text);

}  // namespace foreign_question
