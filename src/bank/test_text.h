#pragma once
// The test text of the main window (seven lines per question) and its two conversions: saving
// it into danye.dat and kv.dat, and loading danye.dat back for correction.

#include <QString>
#include <QStringList>
#include <vector>

class WorkFolder;

namespace test_text {

inline const QString kFaultyBlockMessage = QStringLiteral(
    "Нет вопросов теста или ошибка в заполнении.\n\rСохранится текст только до ошибки.\n\r "
    "Нажмите Ок.");

struct SaveOutcome {
    // The text held no character at all: nothing was written.
    bool emptyText = false;
    // A question block failed its check; only the blocks before it were saved.
    bool faultyBlock = false;
    // The save examined more than one block.
    bool pastFirstBlock = false;
    int savedQuestions = 0;
    // Numbers (from 1) of the saved lines that were cut to their field or had characters with
    // no CP1251 code replaced by '?'.
    std::vector<int> alteredLines;
};

// The lines of a text field's plain text; a final line break does not add an empty line.
QStringList splitLines(const QString& plainText);

// Writes the line count, then the question blocks up to the first faulty one. A correct-answers
// line that is not a number throws the conversion error once the earlier blocks are written.
SaveOutcome save(const WorkFolder& folder, const QStringList& lines);

// Seven lines per record of danye.dat.
QStringList load(const WorkFolder& folder);

// The information text listing altered lines, or empty when there are none.
QString alteredLinesMessage(const std::vector<int>& lines);

}  // namespace test_text
