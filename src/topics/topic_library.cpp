#include "topics/topic_library.h"

#include <QFile>

#include "bank/question_bank.h"
#include "bank/question_record.h"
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
        throw RunTimeError::fileNotFound();
    }
    return *path;
}

void copyQuestions(const QString& from, const QString& to) {
    whole_file::rewrite(to, questionBytes(from));
}

void writeLineCountOfBank(const WorkFolder& folder) {
    question_bank::writeLineCount(
        folder, 7 * question_bank::countQuestions(question_bank::bankPath(folder)));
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
    active_test::writeName(folder, record.name);
    topic_list::append(folder, record);
    copyQuestions(question_bank::bankPath(folder),
                  folder.file(QString::fromLatin1(record.fileName)));
    writeLineCountOfBank(folder);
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
    whole_file::rewrite(question_bank::bankPath(folder), questions);
    const std::string activeName = short_string::cut(name, TopicRecord::kTextMax);
    active_test::writeName(folder, activeName);
    writeLineCountOfBank(folder);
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
    record_file::append(question_bank::bankPath(folder), QuestionRecord::kSize,
                        {questionBytes(existingTopicFileOf(folder, name))});
}

}  // namespace topic_library
