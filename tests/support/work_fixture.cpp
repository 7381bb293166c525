// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_fixture.h"

#include <QFile>
#include <QStringList>

#include "bank/question_bank.h"
#include "core/record_file.h"
#include "default_data.h"
#include "password/password_store.h"

// dir is declared before folder, so its path exists when folder is built from it.
TempWork::TempWork() : folder(dir.path()) {
    default_data::write(folder);
}

QByteArray TempWork::bytes(const QString& name) const {
    // A file that cannot be opened reads as empty, so a test cannot tell the two apart from the
    // result alone.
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

void TempWork::writeActiveTestNames(const std::vector<std::string>& names) const {
    std::vector<QByteArray> records;
    for (const std::string& name : names) {
        // A record is a length byte and 255 bytes for the name, so names must not exceed 255
        // bytes. "Geo" gives 3, the three letters, then 252 zeros.
        QByteArray record(256, '\0');
        record[0] = static_cast<char>(name.size());
        record.replace(1, int(name.size()), QByteArray::fromStdString(name));
        records.push_back(record);
    }
    record_file::rewrite(file(QStringLiteral("fat.dat")), records);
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

std::vector<QuestionRecord> sampleQuestions(std::initializer_list<std::int32_t> codes) {
    std::vector<QuestionRecord> records;
    int n = 0;
    for (std::int32_t code : codes) {
        // Numbers start at 1 whatever the codes: {3, 1} gives question 1 with code 3 and question
        // 2 with code 1.
        records.push_back(sampleQuestion(++n, code));
    }
    return records;
}

QString typedQuestion(int n, const QString& code) {
    const QString s = QString::number(n);
    // Joined without a final line break; only the first line and the code vary between calls.
    return QStringList{QStringLiteral("Вопрос ") + s,
                       QStringLiteral("один"),
                       QStringLiteral("два"),
                       QStringLiteral("три"),
                       QStringLiteral("четыре"),
                       code,
                       QStringLiteral("n")}
        .join(QLatin1Char('\n'));
}
