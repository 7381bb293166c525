#pragma once
// A fresh temporary working folder holding the files of a new installation.

#include <QTemporaryDir>
#include <vector>

#include "bank/question_record.h"
#include "platform/work_folder.h"

class TempWork {
public:
    TempWork();

    QString file(const QString& name) const { return folder.file(name); }
    QByteArray bytes(const QString& name) const;
    void writeBytes(const QString& name, const QByteArray& contents) const;
    void writeQuestions(const std::vector<QuestionRecord>& records) const;
    void writeQuestionCount(int count) const;  // count sample questions into danye.dat
    void setPassword(const std::string& password) const;

    QTemporaryDir dir;
    WorkFolder folder;
};

// A complete, distinct sample question number n.
QuestionRecord sampleQuestion(int n, std::int32_t code = 2, const std::string& picture = "n");
