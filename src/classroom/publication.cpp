// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/publication.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <set>
#include <string>

#include "bank/active_test_name.h"
#include "bank/question_bank.h"
#include "classroom/class_file.h"
#include "classroom/class_names.h"
#include "core/atomic_write.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "settings/settings_files.h"
#include "testing/question_picture.h"
#include "testing/results_files.h"
#include "testing/session.h"

namespace publication {

namespace {

const class_file::Kind kKind{QByteArrayLiteral("zachet-publication"),
                             QStringLiteral("файл публикации")};

const QString kCannotPublish = QStringLiteral("Тест нельзя опубликовать: ");

// A picture a station may write into its working folder: a plain file name, not hidden (as the
// lock and the change intent are), not a data file and not a temporary file of a replacement,
// so that no publication, forged or not, writes anything but a picture, or anywhere else.
bool isPlainPictureName(const QString& name) {
    return !name.isEmpty() && cp1251::canEncode(name) &&
           question_picture::kindOf(cp1251::encode(name)) == question_picture::Kind::WorkFolder &&
           !name.startsWith(QLatin1Char('.')) && !name.contains(QChar(u'\0')) &&
           !name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) &&
           !atomic_write::isTemporaryName(name);
}

std::vector<PublishedPicture> picturesOf(const WorkFolder& folder,
                                         const std::vector<QuestionRecord>& questions) {
    std::vector<PublishedPicture> pictures;
    std::set<QString> taken;
    for (const QuestionRecord& question : questions) {
        if (question_picture::kindOf(question.pictureName) != question_picture::Kind::WorkFolder) {
            continue;
        }
        const QString name = cp1251::decode(question.pictureName);
        const QString path = folder.file(name);
        if (!isPlainPictureName(name) || taken.contains(name) ||
            !question_picture::isLoadableFile(path)) {
            continue;
        }
        taken.insert(name);
        pictures.push_back({name, whole_file::read(path)});
    }
    return pictures;
}

// A bank with a question lacking an answer needs a station that knows such questions.
int formatVersionFor(const std::vector<QuestionRecord>& questions) {
    for (const QuestionRecord& question : questions) {
        if (question.answerCount() < 4) {
            return class_names::kFewerAnswersFormatVersion;
        }
    }
    return class_names::kFormatVersion;
}

// Whether a station shows check boxes for the question: its key, as a session shuffles it,
// names more than one shown answer.
bool hasSeveralRightAnswers(const QuestionRecord& question) {
    int named = 0;
    for (const char digit : std::to_string(question.answerCode)) {
        named += digit >= '1' && digit <= '4' && question.hasAnswer(digit - '0') ? 1 : 0;
    }
    return named > 1;
}

// The lowest answer the question has, or its two lowest ones ("13" when answer 2 is missing).
std::int32_t placeholderCode(const QuestionRecord& question) {
    const int wanted = hasSeveralRightAnswers(question) ? 2 : 1;
    std::int32_t code = 0;
    int taken = 0;
    for (int number = 1; number <= 4 && taken < wanted; ++number) {
        if (question.hasAnswer(number)) {
            code = code * 10 + number;
            ++taken;
        }
    }
    return code;
}

Publication gatherActiveTest(const WorkFolder& folder, const QString& id) {
    if (!QFileInfo(active_test::path(folder)).isFile() || active_test::readName(folder).empty()) {
        throw RunTimeError(QStringLiteral("нет активного теста."));
    }
    const session::StartCheck check = session::checkStart(folder);
    if (check.refusal == session::StartRefusal::NoSettings) {
        throw RunTimeError(QStringLiteral("нет вопросов или нет данных для контроля."));
    }
    if (check.refusal == session::StartRefusal::TooFewQuestions) {
        throw RunTimeError(QStringLiteral("в тесте меньше вопросов, чем задано в настройке."));
    }
    // A station reads the time limit when a student starts: a record it cannot read is told
    // here, before any station has the test.
    settings_files::readTimeSettings(folder);
    Publication publication;
    publication.formatVersion = formatVersionFor(check.plan.questions);
    publication.id = id;
    publication.testName = check.plan.testName;
    publication.bank = whole_file::read(question_bank::bankPath(folder));
    publication.lineCount = whole_file::read(question_bank::lineCountPath(folder));
    publication.testSettings = whole_file::read(settings_files::testSettingsPath(folder));
    publication.timeSettings = whole_file::read(settings_files::timeSettingsPath(folder));
    publication.pictures = picturesOf(folder, check.plan.questions);
    return publication;
}

}  // namespace

Publication gather(const WorkFolder& folder, const QString& id) {
    try {
        return gatherActiveTest(folder, id);
    } catch (const RunTimeError& error) {
        throw RunTimeError(kCannotPublish + error.message());
    }
}

QByteArray encode(const Publication& publication) {
    QJsonArray pictures;
    for (const PublishedPicture& picture : publication.pictures) {
        pictures.append(
            QJsonObject{{QStringLiteral("name"), picture.name},
                        {QStringLiteral("contents"), class_file::base64(picture.contents)}});
    }
    return class_file::wrap(
        kKind,
        QJsonObject{{QStringLiteral("id"), publication.id},
                    {QStringLiteral("testName"), class_file::base64(publication.testName)},
                    {QStringLiteral("bank"), class_file::base64(publication.bank)},
                    {QStringLiteral("lineCount"), class_file::base64(publication.lineCount)},
                    {QStringLiteral("testSettings"), class_file::base64(publication.testSettings)},
                    {QStringLiteral("timeSettings"), class_file::base64(publication.timeSettings)},
                    {QStringLiteral("pictures"), pictures}},
        publication.formatVersion);
}

Publication decode(const QByteArray& bytes) {
    Publication publication;
    const class_file::BodyReader body(
        kKind, class_file::unwrap(kKind, bytes, class_names::kFewerAnswersFormatVersion,
                                  &publication.formatVersion));
    publication.id = body.text("id");
    if (!class_names::isId(publication.id)) {
        throw RunTimeError(
            QStringLiteral("В файле публикации неверный идентификатор «%1».").arg(publication.id));
    }
    publication.testName = body.cp1251("testName");
    publication.bank = body.bytes("bank");
    publication.lineCount = body.bytes("lineCount");
    publication.testSettings = body.bytes("testSettings");
    publication.timeSettings = body.bytes("timeSettings");
    std::set<QString> names;
    for (const QJsonValue& value : body.array("pictures")) {
        const class_file::BodyReader picture = body.object(value);
        PublishedPicture published{picture.text("name"), picture.bytes("contents")};
        if (!isPlainPictureName(published.name)) {
            throw RunTimeError(QStringLiteral("В файле публикации недопустимое имя рисунка «%1»: "
                                              "рисунок может быть только файлом рабочей папки.")
                                   .arg(published.name));
        }
        if (!names.insert(published.name).second) {
            throw class_file::inconsistent(
                kKind, QStringLiteral("рисунок «%1» в нём дважды").arg(published.name));
        }
        publication.pictures.push_back(std::move(published));
    }
    return publication;
}

Publication withoutKeys(const Publication& publication) {
    Publication copy = publication;
    const qsizetype count = publication.bank.size() / QuestionRecord::kSize;
    copy.bank = QByteArray(count * QuestionRecord::kSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        QuestionRecord question =
            QuestionRecord::decode(publication.bank.constData() + i * QuestionRecord::kSize);
        question.answerCode = placeholderCode(question);
        question.encodeInto(copy.bank.data() + i * QuestionRecord::kSize);
    }
    return copy;
}

void layInto(const Publication& publication, const WorkFolder& folder) {
    std::vector<atomic_write::FileContents> files;
    files.emplace_back(question_bank::bankPath(folder), publication.bank);
    files.emplace_back(question_bank::lineCountPath(folder), publication.lineCount);
    files.emplace_back(settings_files::testSettingsPath(folder), publication.testSettings);
    files.emplace_back(settings_files::timeSettingsPath(folder), publication.timeSettings);
    files.emplace_back(active_test::path(folder), active_test::nameRecord(publication.testName));
    files.emplace_back(folder.file(results_files::kStatisticsFile), QByteArray());
    files.emplace_back(folder.file(results_files::kJournalFile), QByteArray());
    for (const PublishedPicture& picture : publication.pictures) {
        files.emplace_back(folder.file(picture.name), picture.contents);
    }
    whole_file::rewriteAll(files);
}

}  // namespace publication
