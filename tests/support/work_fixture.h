// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary working folder holding the files of a new installation.

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "core/work_folder.h"

class TempWork {
public:
    TempWork();

    QString file(const QString& name) const { return folder.file(name); }
    QByteArray bytes(const QString& name) const;
    void writeBytes(const QString& name, const QByteArray& contents) const;
    void writeQuestions(const std::vector<QuestionRecord>& records) const;
    void writeQuestionCount(int count) const;  // count sample questions into danye.dat
    void setPassword(const std::string& password) const;
    // fat.dat with one record per name (CP1251 bytes), the first being the active test.
    void writeActiveTestNames(const std::vector<std::string>& names) const;

    QTemporaryDir dir;
    WorkFolder folder;
};

// A complete, distinct sample question number n.
QuestionRecord sampleQuestion(int n, std::int32_t code = 2, const std::string& picture = "n");
// Sample questions 1, 2, ... with the given answer codes.
std::vector<QuestionRecord> sampleQuestions(std::initializer_list<std::int32_t> codes);
// The seven lines a teacher types for question n: text, four answers, answer code, picture.
QString typedQuestion(int n, const QString& code);
