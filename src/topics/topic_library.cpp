// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics/topic_library.h"

#include <QFile>

#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "core/change_intent.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "core/work_folder.h"
#include "topics/active_test.h"
#include "topics/topic_list.h"

namespace topic_library {

namespace {

// The topic file of the last record carrying name, if that record names a valid one.
std::optional<QString> topicFileOf(const WorkFolder& folder, const std::string& name) {
    const auto fileName = topic_list::fileNameOfLastWithName(folder, name);
    if (!fileName || !topic_list::isTopicFileName(*fileName)) {
        return std::nullopt;
    }
    return folder.file(QString::fromLatin1(*fileName));
}

// The whole question records of a file as they are stored, without decoding them.
QByteArray questionBytes(const QString& path) {
    QByteArray contents = whole_file::read(path);
    contents.truncate(contents.size() / QuestionRecord::kSize * QuestionRecord::kSize);
    return contents;
}

QString existingTopicFileOf(const WorkFolder& folder, const std::string& name) {
    const auto path = topicFileOf(folder, name);
    if (!path) {
        // temy.dat gives the test no usable file name: the message names the test.
        throw RunTimeError::fileNotFound(cp1251::decode(name));
    }
    return *path;
}

void copyQuestions(const QString& from, const QString& to) {
    whole_file::rewrite(to, questionBytes(from));
}

// kv.dat for a bank holding these bytes: seven lines per whole question.
atomic_write::FileContents lineCountFor(const WorkFolder& folder, const QByteArray& bank) {
    return {question_bank::lineCountPath(folder), question_bank::lineCountRecord(static_cast<int>(
                                                      7 * (bank.size() / QuestionRecord::kSize)))};
}

}  // namespace

QString notInListMessage(const std::string& activeName) {
    return QStringLiteral("Тема «%1» не найдена в списке тем. Сохраните тест под новым именем.")
        .arg(cp1251::decode(activeName));
}

std::string enterNewTopic(const WorkFolder& folder, const std::string& typedName) {
    TopicRecord record;
    record.number = topic_list::nextNumber(topic_list::read(folder));
    record.name = short_string::cut(typedName, TopicRecord::kTextMax);
    record.fileName = topic_list::topicFileName(record.number);
    // The list keeps its whole records and gains the new one, as an append would leave it.
    QByteArray list = whole_file::read(topic_list::listPath(folder));
    list.truncate(list.size() / TopicRecord::kSize * TopicRecord::kSize);
    list += record.encode();
    const QByteArray questions = questionBytes(question_bank::bankPath(folder));
    // The topic file, its record, the active name and the line count take their places
    // together, so that no start finds a listed test without its file.
    whole_file::rewriteAll({{folder.file(QString::fromLatin1(record.fileName)), questions},
                            {topic_list::listPath(folder), list},
                            {active_test::path(folder), active_test::nameRecord(record.name)},
                            lineCountFor(folder, questions)});
    return record.name;
}

void writeBackCorrection(const WorkFolder& folder, const std::string& activeName) {
    const auto target = topicFileOf(folder, activeName);
    if (!target) {
        throw RunTimeError(notInListMessage(activeName));
    }
    copyQuestions(question_bank::bankPath(folder), *target);
}

std::string chooseTopic(const WorkFolder& folder, const std::string& name) {
    const QByteArray questions = whole_file::read(existingTopicFileOf(folder, name));
    const std::string activeName = short_string::cut(name, TopicRecord::kTextMax);
    whole_file::rewriteAll({{question_bank::bankPath(folder), questions},
                            {active_test::path(folder), active_test::nameRecord(activeName)},
                            lineCountFor(folder, questions)});
    return activeName;
}

void deleteTopic(const WorkFolder& folder, const std::string& name, const std::string& activeName,
                 const DeletionSteps& steps) {
    auto records = topic_list::read(folder);
    if (const auto position = topic_list::firstWithName(records, name)) {
        const std::string fileName = records[*position].fileName;
        if (name == activeName) {
            steps.confirmActive();
            question_bank::writeQuestions(question_bank::bankPath(folder), {});
            active_test::clear(folder);
            steps.activeCleared();
        }
        records = topic_list::removeAt(folder, std::move(records), *position);
        if (topic_list::isTopicFileName(fileName)) {
            QFile::remove(folder.file(QString::fromLatin1(fileName)));  // a failure is ignored
        }
    }
    if (records.empty()) {
        active_test::clear(folder);
    }
}

void addToActive(const WorkFolder& folder, const std::string& name) {
    const QByteArray added = questionBytes(existingTopicFileOf(folder, name));
    const QString bank = question_bank::bankPath(folder);
    const qint64 end = record_file::count(bank, QuestionRecord::kSize) * QuestionRecord::kSize;
    // A kill part-way through the append cuts the bank back to its old questions at the next
    // start, so a merge never keeps part of a test.
    throwIfFailed(change_intent::writeInPlace(bank, end, added));
}

BankBeforeMerge bankBeforeMerge(const WorkFolder& folder) {
    const QString bank = question_bank::bankPath(folder);
    BankBeforeMerge before;
    before.wholeQuestionBytes =
        record_file::count(bank, QuestionRecord::kSize) * QuestionRecord::kSize;
    QFile file(bank);
    if (file.size() > before.wholeQuestionBytes && file.open(QIODevice::ReadOnly) &&
        file.seek(before.wholeQuestionBytes)) {
        before.trailingFragment = file.readAll();
    }
    return before;
}

void cancelMerge(const WorkFolder& folder, const BankBeforeMerge& before) {
    const QString bank = question_bank::bankPath(folder);
    if (const int error = record_file::cutBack(bank, before.wholeQuestionBytes)) {
        throwIfFailed({bank, error});
    }
    if (!before.trailingFragment.isEmpty()) {
        throwIfFailed(
            change_intent::writeInPlace(bank, before.wholeQuestionBytes, before.trailingFragment));
    }
}

}  // namespace topic_library
