// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test text of the main window (seven lines per question) and its two conversions: saving
// it into danye.dat and kv.dat, and loading danye.dat back for correction.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class WorkFolder;

namespace test_text {

constexpr int kBlockLines = 7;

// An answer line holding only this (blanks around it aside) says the question has no answer
// in that place; the answers keep their numbers. Stored as an empty answer.
inline const QString kMissingAnswer = QStringLiteral("---");

bool isMissingAnswerLine(const QString& line);

inline const QString kEmptyTextMessage =
    QStringLiteral("Текст теста пуст: сохранять нечего, тема осталась прежней.");

// What is wrong with the first faulty line of a question block.
enum class LineProblem {
    Missing,           // the text ends before the block does
    Empty,             // the line holds no character
    NoPictureName,     // the picture line's first 30 characters are blanks
    NotAnswerNumbers,  // the correct-answers line is not a number
    TooFewAnswers,     // a missing answer leaves the question fewer than two
    NotPresentAnswer,  // of a question lacking an answer, the key names no answer it has
};

struct BlockFault {
    int question = 0;     // the question's number, from 1
    int lineInBlock = 0;  // 1 to 7
    int textLine = 0;     // the line's number in the whole text, from 1
    LineProblem problem = LineProblem::Empty;
    QString typed;  // the line as typed
    // NotPresentAnswer: the missing answer the key names, 0 for a digit that names none.
    int answer = 0;
};

struct SaveOutcome {
    // The text held nothing but blank lines: nothing was written.
    bool emptyText = false;
    // A question block failed its check: nothing was written.
    std::optional<BlockFault> fault;
    // The saved text holds more than one block.
    bool pastFirstBlock = false;
    int savedQuestions = 0;
    // Numbers (from 1) of the saved lines that were cut to their field or had characters with
    // no CP1251 code replaced by '?'.
    std::vector<int> alteredLines;

    bool saved() const { return !emptyText && !fault; }
};

// The lines of a text field's plain text; blank lines at the end do not count.
QStringList splitLines(const QString& plainText);

// Checks every block first; only a text without a faulty block is written, danye.dat and
// kv.dat together, so that a fault or a failed write leaves both files as they were.
SaveOutcome save(const WorkFolder& folder, const QStringList& lines);

// Which question and line is wrong, and what belongs there.
QString faultMessage(const BlockFault& fault);

// Seven lines per record of danye.dat; an empty answer is written as the missing-answer line.
QStringList load(const WorkFolder& folder);

// The information text listing altered lines, or empty when there are none.
QString alteredLinesMessage(const std::vector<int>& lines);

}  // namespace test_text
