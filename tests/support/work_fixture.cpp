#include "work_fixture.h"

#include <QFile>

#include "bank/question_bank.h"
#include "default_data.h"
#include "password/password_store.h"

TempWork::TempWork() : folder(dir.path()) {
    default_data::write(folder);
}

QByteArray TempWork::bytes(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TempWork::writeBytes(const QString& name, const QByteArray& contents) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(contents);
    }
}

void TempWork::writeQuestions(const std::vector<QuestionRecord>& records) const {
    question_bank::writeQuestions(question_bank::bankPath(folder), records);
}

void TempWork::writeQuestionCount(int count) const {
    std::vector<QuestionRecord> records;
    for (int i = 1; i <= count; ++i) {
        records.push_back(sampleQuestion(i));
    }
    writeQuestions(records);
}

void TempWork::setPassword(const std::string& password) const {
    password_store::writeRecord(folder, password_store::encodeWithRandomSalt(password));
}

QuestionRecord sampleQuestion(int n, std::int32_t code, const std::string& picture) {
    const std::string number = std::to_string(n);
    QuestionRecord record;
    record.question = "Question " + number;
    record.answer1 = "A" + number;
    record.answer2 = "B" + number;
    record.answer3 = "C" + number;
    record.answer4 = "D" + number;
    record.answerCode = code;
    record.pictureName = picture;
    return record;
}
