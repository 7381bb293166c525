// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a class's session holds against the teacher's own copy of its publication: it is
// graded again here from the answers it records, as the testing session grades them.
#include <QtEndian>
#include <algorithm>
#include <set>

#include "bank/question_record.h"
#include "classroom/collecting.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "settings/settings_records.h"
#include "testing/grading.h"
#include "testing/session_draw.h"

namespace collecting {

namespace {

constexpr int kLinesPerQuestion = 7;
constexpr int kLineCountSize = 4;
constexpr std::array<int, 4> kBankOrder{1, 2, 3, 4};

struct PublishedTest {
    std::string testName;
    std::vector<QuestionRecord> bank;
    int drawable = 0;
    int questionsPerStudent = 0;
    std::array<grading::GradeRange, 4> ranges;
};

// The publication's files as a start of testing reads them; throws what is wrong with them.
PublishedTest readPublished(const Publication& publication) {
    PublishedTest test;
    test.testName = short_string::cut(publication.testName, SessionRecord::kTextMax);
    const QByteArray& bank = publication.bank;
    if (bank.size() % QuestionRecord::kSize != 0) {
        throw RunTimeError(QStringLiteral("вопросы публикации повреждены"));
    }
    for (qsizetype at = 0; at < bank.size(); at += QuestionRecord::kSize) {
        test.bank.push_back(QuestionRecord::decode(bank.constData() + at));
    }
    if (publication.testSettings.size() < TestSettingsRecord::kSize ||
        publication.lineCount.size() < kLineCountSize) {
        throw RunTimeError(QStringLiteral("настройки публикации повреждены"));
    }
    const TestSettingsRecord settings = TestSettingsRecord::decode(publication.testSettings);
    test.questionsPerStudent = strToInt(settings.questionCount);
    test.ranges = grading::parseGradeRanges(
        {settings.grade5Range, settings.grade4Range, settings.grade3Range, settings.grade2Range});
    const int lines = qFromLittleEndian<qint32>(publication.lineCount.constData());
    test.drawable = std::min(lines / kLinesPerQuestion, static_cast<int>(test.bank.size()));
    return test;
}

// The bank answers named by a set of answer numbers ("24"), as bits (answer k is bit k-1).
unsigned char bitsOf(const std::string& numbers) {
    unsigned bits = 0;
    for (const char digit : numbers) {
        if (digit >= '1' && digit <= '4') {
            bits |= 1U << (digit - '1');
        }
    }
    return static_cast<unsigned char>(bits);
}

// The answer numbers of bits, ascending, as the ticked check boxes make them.
std::string numbersOf(unsigned char bits) {
    std::string numbers;
    for (int k = 1; k <= 4; ++k) {
        if ((bits & (1U << (k - 1))) != 0) {
            numbers += static_cast<char>('0' + k);
        }
    }
    return numbers;
}

// The outcome of the chosen answers against the key, as the session scores them: several right
// answers are right only when the ticked set is exactly the key; one right answer only when
// that one answer is chosen.
bool isRight(const std::string& key, unsigned char chosen) {
    const std::string ticked = numbersOf(chosen);
    if (key.size() > 1) {
        return ticked == key;
    }
    return ticked.size() == 1 && ticked == key;
}

QString mismatchOf(const PublishedTest& test, const FinishedSession& finished) {
    const SessionRecord& record = finished.session;
    if (record.questionsPerStudent != test.questionsPerStudent) {
        return QStringLiteral("в сеансе %1 вопросов на ученика, а в публикации %2")
            .arg(record.questionsPerStudent)
            .arg(test.questionsPerStudent);
    }
    if (record.testName != test.testName) {
        return QStringLiteral("тест сеанса «%1» не тот, что в публикации")
            .arg(cp1251::decode(record.testName));
    }
    const std::size_t asked = record.questions.size();
    if (asked > static_cast<std::size_t>(test.questionsPerStudent)) {
        return QStringLiteral("в сеансе больше вопросов, чем задаёт публикация");
    }
    if (finished.bankNumbers.size() != asked || finished.statistics.size() != asked) {
        return QStringLiteral("число вопросов в записях сеанса не сходится");
    }
    std::set<int> seen;
    int rightCount = 0;
    for (std::size_t i = 0; i < asked; ++i) {
        const int number = static_cast<int>(i) + 1;
        const int bankNumber = finished.bankNumbers[i];
        if (bankNumber < 1 || bankNumber > test.drawable || !seen.insert(bankNumber).second) {
            return QStringLiteral("вопрос %1 не из этой публикации").arg(number);
        }
        const QuestionRecord& bank = test.bank[static_cast<std::size_t>(bankNumber - 1)];
        const AskedQuestion& question = record.questions[i];
        bool same = question.question == short_string::cut(bank.question, SessionRecord::kTextMax);
        for (int k = 1; k <= 4; ++k) {
            same = same && question.answers[static_cast<std::size_t>(k - 1)] ==
                               short_string::cut(bank.answer(k), SessionRecord::kTextMax);
        }
        if (!same) {
            return QStringLiteral("вопрос %1 не из этой публикации").arg(number);
        }
        const std::string key = session_draw::sessionKey(bank.answerCode, kBankOrder);
        if (question.key != bitsOf(key)) {
            return QStringLiteral("правильные ответы вопроса %1 не те, что в публикации")
                .arg(number);
        }
        const bool right = isRight(key, question.chosen);
        if (question.right != right) {
            return QStringLiteral("исход вопроса %1 не совпадает с выбранными ответами")
                .arg(number);
        }
        const StatisticsRecord& statistics = finished.statistics[i];
        if (statistics.questionText != short_string::cut(bank.question, QuestionRecord::kTextMax) ||
            statistics.outcome != (right ? "y" : "n")) {
            return QStringLiteral("статистика вопроса %1 не совпадает с сеансом").arg(number);
        }
        rightCount += right ? 1 : 0;
    }
    const JournalRecord& journal = finished.journal;
    if (short_string::cut(journal.date, SessionRecord::kDateMax) != record.date ||
        journal.studentName != record.studentName || journal.grade != record.grade) {
        return QStringLiteral("строка журнала не совпадает с сеансом");
    }
    const std::string regraded =
        grading::gradeFor(rightCount, test.questionsPerStudent, test.ranges);
    if (record.grade != regraded) {
        return QStringLiteral("оценка %1 не совпадает с пересчитанной %2")
            .arg(cp1251::decode(record.grade), cp1251::decode(regraded));
    }
    return {};
}

}  // namespace

QString mismatch(const Publication& publication, const ClassSession& session) {
    if (session.publicationId != publication.id) {
        return QStringLiteral("сеанс не из этой публикации");
    }
    PublishedTest test;
    try {
        test = readPublished(publication);
    } catch (const RunTimeError& error) {
        return QStringLiteral("публикация не читается: %1").arg(error.message());
    }
    return mismatchOf(test, session.finished);
}

}  // namespace collecting
