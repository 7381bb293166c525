// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question bank of the active test (danye.dat) and its line count (kv.dat).

#include <QString>
#include <vector>

#include "bank/question_record.h"

class WorkFolder;

namespace question_bank {

inline const QString kBankFile = QStringLiteral("danye.dat");
inline const QString kLineCountFile = QStringLiteral("kv.dat");

// Works on any file in the bank's format (danye.dat or a topic file).
int countQuestions(const QString& path);
std::vector<QuestionRecord> readQuestions(const QString& path);
void writeQuestions(const QString& path, const std::vector<QuestionRecord>& records);
void appendQuestions(const QString& path, const std::vector<QuestionRecord>& records);

QString bankPath(const WorkFolder& folder);
int readLineCount(const WorkFolder& folder);
void writeLineCount(const WorkFolder& folder, int lines);
// kv.dat's path and its one record, for changes that write it together with other files.
QString lineCountPath(const WorkFolder& folder);
QByteArray lineCountRecord(int lines);
// Replaces danye.dat and kv.dat together: a failed write changes neither, and a kill part-way
// is finished at the next start.
void writeBankAndLineCount(const WorkFolder& folder, const std::vector<QuestionRecord>& records,
                           int lines);

// A bank of fewer than two questions holds no test.
inline bool isUsable(int questionCount) {
    return questionCount >= 2;
}

}  // namespace question_bank
