// SPDX-License-Identifier: GPL-3.0-or-later
// The class folder's files: publications, finished sessions and station progress written and
// read back exactly, damaged or forged files refused by name, and a publication gathered from
// a teacher's working folder and laid into a station's.

#include <QtTest>
#include <functional>
#include <random>

#include "bank/question_bank.h"
#include "classroom/class_file.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/publication.h"
#include "classroom/station_progress.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "settings/settings_files.h"
#include "testing/results_files.h"
#include "testing/session.h"
#include "topics/active_test.h"
#include "work_fixture.h"

namespace {

// CP1251 text with every byte from 0x80 to 0xFF (0x98 has no character), cut to `length`.
std::string highBytes(std::size_t length, unsigned char first = 0x80) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(first + i % (0x100 - first)));
    }
    return text;
}

QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.append(static_cast<char>(i));
    }
    return bytes;
}

FinishedSession finishedOf(int asked, const std::string& text) {
    FinishedSession finished;
    finished.journal = {"22.12.2026", text.substr(0, 50), asked ? "4" : ""};
    finished.session.date = "22.12.2026";
    finished.session.studentName = text.substr(0, 50);
    finished.session.testName = text;
    finished.session.grade = finished.journal.grade;
    finished.session.questionsPerStudent = std::min(asked + 1, SessionRecord::kMaxQuestions);
    for (int i = 0; i < asked; ++i) {
        const bool right = i % 2 == 0;
        finished.statistics.push_back({1, text, right ? "y" : "n", "22.12.2026"});
        finished.session.questions.push_back({text,
                                              {text, "", highBytes(255, 0xC0), "4"},
                                              0x05,
                                              static_cast<unsigned char>(1 << (i % 4)),
                                              right});
        finished.bankNumbers.push_back(30 - i);
    }
    return finished;
}

ClassSession stationSession(int asked = 3) {
    return {class_names::kFormatVersion,  class_names::newId(),
            class_names::newId(),         class_names::newId(),
            QStringLiteral("кабинет-12"), finishedOf(asked, highBytes(255))};
}

Publication samplePublication() {
    Publication publication;
    publication.formatVersion = class_names::kFormatVersion;
    publication.id = class_names::newId();
    publication.testName = highBytes(255);
    publication.bank = everyByte().repeated(20);
    publication.lineCount = QByteArrayLiteral("\x0e\0\0\0");
    publication.testSettings = everyByte().left(55);
    publication.timeSettings = QByteArray(8, '\0');
    publication.pictures = {{QStringLiteral("рисунок.bmp"), everyByte()},
                            {QStringLiteral("plan.png"), QByteArray()}};
    return publication;
}

StationProgress sampleProgress() {
    StationProgress progress;
    progress.stationId = class_names::newId();
    progress.computer = QStringLiteral("ученик-3");
    progress.student = QStringLiteral("Ёжикова Анна");
    progress.state = StationProgress::State::Answering;
    progress.question = 4;
    progress.questions = 10;
    progress.secondsLeft = 75;
    progress.unsent = 2;
    progress.updated = QDateTime(QDate(2027, 1, 2), QTime(21, 5, 7, 250), Qt::UTC);
    return progress;
}

using Decoder = std::function<void(const QByteArray&)>;

const Decoder decodePublication = [](const QByteArray& bytes) { publication::decode(bytes); };
const Decoder decodeSession = [](const QByteArray& bytes) { class_session::decode(bytes); };
const Decoder decodeProgress = [](const QByteArray& bytes) { station_progress::decode(bytes); };

QByteArray flipped(QByteArray bytes, qsizetype at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

QByteArray withHeader(const QByteArray& bytes, const QByteArray& header) {
    return header + bytes.mid(bytes.indexOf('\n'));
}

QByteArray publicationWithPicture(const QString& name) {
    Publication publication = samplePublication();
    publication.pictures.push_back({name, QByteArrayLiteral("x")});
    return publication::encode(publication);
}

// The file with its body changed and a checksum that holds, as a forger would write it.
QByteArray forged(const QByteArray& file, const std::function<void(QJsonObject&)>& change) {
    const class_file::Kind kind{file.left(file.indexOf(' ')), {}};
    QJsonObject body = class_file::unwrap(kind, file);
    change(body);
    return class_file::wrap(kind, body);
}

QString refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.message();
    }
    return {};
}

// A teacher's working folder with an active test of six questions, three asked, and a picture.
struct TeacherFolder {
    TeacherFolder() {
        std::vector<QuestionRecord> questions;
        for (int n = 1; n <= 6; ++n) {
            questions.push_back(sampleQuestion(n, n % 4 + 1));
        }
        questions[0].question = highBytes(255);
        questions[0].pictureName = cp1251::encode(QString::fromUtf8("рис.bmp"));
        questions[1].pictureName = cp1251::encode(QString::fromUtf8("нет.bmp"));  // missing
        questions[2].pictureName = "../x.bmp";                // not of the working folder
        questions[3].pictureName = questions[0].pictureName;  // named twice: published once
        // Files a station would refuse to take as pictures: left out.
        questions[4].pictureName = ".hidden.bmp";
        questions[5].pictureName = "kv.dat";
        work.writeQuestions(questions);
        question_bank::writeLineCount(work.folder, 42);
        settings_files::saveBoth(work.folder, {"3", "3-3", "2-2", "1-1", "0-0"},
                                 TimeSettingsRecord{});
        active_test::writeName(work.folder, highBytes(40, 0xC0));
        work.writeBytes(QString::fromUtf8("рис.bmp"), everyByte());
        work.writeBytes(QStringLiteral(".hidden.bmp"), everyByte());
    }
    TempWork work;
};

void compareFiles(const TempWork& one, const TempWork& other, const QString& name) {
    QVERIFY2(QFileInfo(other.file(name)).isFile(), qPrintable(name));
    QCOMPARE(other.bytes(name), one.bytes(name));
}

}  // namespace

class ClassFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionRoundTrip_data();
    void sessionRoundTrip();
    void publicationAndProgressRoundTrip();
    void damagedFilesRefused_data();
    void damagedFilesRefused();
    void gatherRefuses_data();
    void gatherRefuses();
    void laidPublicationStartsAsTheTeachersTest();
    void publicationVersionFollowsTheAnswers_data();
    void publicationVersionFollowsTheAnswers();
    void keylessCopyKeepsTheKindOfEachQuestion_data();
    void keylessCopyKeepsTheKindOfEachQuestion();
};

void ClassFilesTest::sessionRoundTrip_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("teachersOwn");
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("station, high bytes") << 3 << false << QByteArray::fromStdString(highBytes(255));
    QTest::addRow("most questions")
        << SessionRecord::kMaxQuestions << false << QByteArray::fromStdString(highBytes(100, 0xE0));
    QTest::addRow("nothing answered, empty texts") << 0 << false << QByteArray();
    QTest::addRow("teacher's own") << 2 << true << QByteArrayLiteral("\x98\xff");
}

void ClassFilesTest::sessionRoundTrip() {
    QFETCH(int, asked);
    QFETCH(bool, teachersOwn);
    QFETCH(QByteArray, text);
    ClassSession session = stationSession();
    session.finished = finishedOf(asked, text.toStdString());
    if (teachersOwn) {
        session.publicationId.clear();
        session.stationId.clear();
        session.computer.clear();
    }
    const ClassSession back = class_session::decode(class_session::encode(session));
    QCOMPARE(back.finished.session, session.finished.session);
    QVERIFY(back == session);
}

void ClassFilesTest::publicationAndProgressRoundTrip() {
    const Publication publication = samplePublication();
    QVERIFY(publication::decode(publication::encode(publication)) == publication);
    Publication bare;
    bare.formatVersion = class_names::kFormatVersion;
    bare.id = class_names::newId();
    QVERIFY(publication::decode(publication::encode(bare)) == bare);

    for (const auto state : {StationProgress::State::Waiting, StationProgress::State::Answering,
                             StationProgress::State::Finished}) {
        StationProgress progress = sampleProgress();
        progress.state = state;
        progress.grade =
            state == StationProgress::State::Finished ? QStringLiteral("5") : QString();
        QVERIFY(station_progress::decode(station_progress::encode(progress)) == progress);
    }
    StationProgress progress = sampleProgress();
    progress.updated = QDateTime(QDate(2027, 1, 2), QTime(23, 30), Qt::OffsetFromUTC, 3 * 3600);
    progress.secondsLeft = -1;
    progress.student.clear();
    const StationProgress back = station_progress::decode(station_progress::encode(progress));
    QCOMPARE(back.updated, progress.updated);
    QCOMPARE(back.updated.timeSpec(), Qt::UTC);
    QVERIFY(back == progress);
    progress.updated = QDateTime();  // never written: stays unknown
    QVERIFY(station_progress::decode(station_progress::encode(progress)) == progress);
}

void ClassFilesTest::damagedFilesRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Decoder>("decode");
    QTest::addColumn<QString>("expected");
    const QString notPublication = QStringLiteral("не файл публикации программы");
    const QString damaged = QStringLiteral("повреждён или записан не полностью");
    const QByteArray file = publication::encode(samplePublication());
    const qsizetype bodyStart = file.indexOf('\n', file.indexOf('\n') + 1) + 1;

    QTest::addRow("empty") << QByteArray() << decodePublication << notPublication;
    QTest::addRow("cut in the first line") << file.left(10) << decodePublication << notPublication;
    QTest::addRow("cut after the first line")
        << file.left(file.indexOf('\n') + 1) << decodePublication << damaged;
    QTest::addRow("cut in the checksum")
        << file.left(bodyStart - 10) << decodePublication << damaged;
    QTest::addRow("cut before the body") << file.left(bodyStart) << decodePublication << damaged;
    QTest::addRow("cut in the middle")
        << file.left(file.size() / 2) << decodePublication << damaged;
    QTest::addRow("one byte short") << file.chopped(1) << decodePublication << damaged;
    QTest::addRow("one byte more") << file + ' ' << decodePublication << damaged;
    QTest::addRow("byte flipped in the body")
        << flipped(file, file.size() - 100) << decodePublication << damaged;
    QTest::addRow("byte flipped in the checksum")
        << flipped(file, bodyStart - 5) << decodePublication << damaged;
    QTest::addRow("newer version")
        << withHeader(file, "zachet-publication 3") << decodePublication
        << QStringLiteral("версии формата 3, а эта программа читает версии от 1 до 2: нужна "
                          "более новая");
    QTest::addRow("older version") << withHeader(file, "zachet-publication 0") << decodePublication
                                   << QStringLiteral("версии формата 0");
    QTest::addRow("version not a number")
        << withHeader(file, "zachet-publication x") << decodePublication << notPublication;
    QTest::addRow("a session file")
        << class_session::encode(stationSession()) << decodePublication << notPublication;
    std::mt19937 engine(24);
    QByteArray random(4096, '\0');
    for (char& byte : random) {
        byte = static_cast<char>(engine());
    }
    QTest::addRow("random bytes") << random << decodePublication << notPublication;
    QTest::addRow("checksum right, a field missing")
        << class_file::wrap({"zachet-publication", {}},
                            QJsonObject{{QStringLiteral("id"), class_names::newId()}})
        << decodePublication << damaged;
    QTest::addRow("checksum right, not base64") << forged(file, [](QJsonObject& body) {
        body[QStringLiteral("bank")] = QStringLiteral("*AAAA");
    }) << decodePublication << damaged;
    QTest::addRow("checksum right, a number for bytes")
        << forged(file, [](QJsonObject& body) { body[QStringLiteral("lineCount")] = 14; })
        << decodePublication << damaged;
    for (const char* name : {"../x", "/etc/passwd", ".hidden", "a\\b", "danye.dat", "n", ""}) {
        QTest::addRow("picture named \"%s\"", name)
            << publicationWithPicture(QString::fromUtf8(name)) << decodePublication
            << QStringLiteral("недопустимое имя рисунка «%1»").arg(QString::fromUtf8(name));
    }
    QTest::addRow("picture twice") << publicationWithPicture(QStringLiteral("plan.png"))
                                   << decodePublication << QStringLiteral("противоречив");
    Publication badId = samplePublication();
    badId.id = QStringLiteral("../../x");
    QTest::addRow("publication id not an id") << publication::encode(badId) << decodePublication
                                              << QStringLiteral("неверный идентификатор «../../x»");

    const QByteArray session = class_session::encode(stationSession());
    QTest::addRow("session cut short")
        << session.chopped(40) << decodeSession << QStringLiteral("Файл сеанса повреждён");
    QTest::addRow("publication as a session")
        << file << decodeSession << QStringLiteral("не файл сеанса программы");
    QTest::addRow("session of a newer version")
        << withHeader(session, "zachet-session 7") << decodeSession
        << QStringLiteral("версии формата 7");
    // Only publications have a second version.
    QTest::addRow("session of version 2")
        << withHeader(session, "zachet-session 2") << decodeSession
        << QStringLiteral("версии формата 2, а эта программа читает версию 1: нужна более новая");
    ClassSession fewerNumbers = stationSession();
    fewerNumbers.finished.bankNumbers.pop_back();
    QTest::addRow("bank numbers fewer than questions")
        << class_session::encode(fewerNumbers) << decodeSession
        << QStringLiteral("Файл сеанса противоречив");
    ClassSession zeroNumber = stationSession();
    zeroNumber.finished.bankNumbers[1] = 0;
    QTest::addRow("bank number 0") << class_session::encode(zeroNumber) << decodeSession
                                   << QStringLiteral("Файл сеанса противоречив");
    QTest::addRow("session record with more answered than asked")
        << forged(session,
                  [](QJsonObject& body) {
                      QByteArray record = QByteArray::fromBase64(
                          body[QStringLiteral("session")].toString().toLatin1());
                      record[SessionRecord::kPerStudentField] = 1;  // fewer than the three answered
                      body[QStringLiteral("session")] = QString::fromLatin1(record.toBase64());
                  })
        << decodeSession << QStringLiteral("Файл сеанса повреждён");
    QTest::addRow("journal record cut short") << forged(session, [](QJsonObject& body) {
        body[QStringLiteral("journal")] = QStringLiteral("AAAA");
    }) << decodeSession << QStringLiteral("Файл сеанса повреждён");
    QTest::addRow("bank number not a whole number") << forged(session, [](QJsonObject& body) {
        body[QStringLiteral("bankNumbers")] = QJsonArray{1, 2.5, 3};
    }) << decodeSession << QStringLiteral("Файл сеанса повреждён");
    for (const auto& [what, field] :
         std::initializer_list<std::pair<const char*, QString ClassSession::*>>{
             {"session", &ClassSession::id},
             {"publication", &ClassSession::publicationId},
             {"station", &ClassSession::stationId}}) {
        ClassSession wrongId = stationSession();
        wrongId.*field = QStringLiteral("ABC");
        QTest::addRow("%s id not an id", what) << class_session::encode(wrongId) << decodeSession
                                               << QStringLiteral("неверный идентификатор «ABC»");
    }
    ClassSession noId = stationSession();
    noId.id.clear();
    QTest::addRow("session without id")
        << class_session::encode(noId) << decodeSession << QStringLiteral("неверный идентификатор");

    const QByteArray progress = station_progress::encode(sampleProgress());
    QTest::addRow("progress flipped") << flipped(progress, progress.size() - 3) << decodeProgress
                                      << QStringLiteral("Файл состояния станции повреждён");
    QTest::addRow("session as progress")
        << session << decodeProgress << QStringLiteral("не файл состояния станции программы");
    StationProgress negative = sampleProgress();
    negative.unsent = -1;
    QTest::addRow("progress negative count")
        << station_progress::encode(negative) << decodeProgress << QStringLiteral("противоречив");
    StationProgress noStation = sampleProgress();
    noStation.stationId = QStringLiteral("x");
    QTest::addRow("progress without station id")
        << station_progress::encode(noStation) << decodeProgress
        << QStringLiteral("неверный идентификатор «x»");
}

void ClassFilesTest::damagedFilesRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(Decoder, decode);
    QFETCH(QString, expected);
    const QString message = refusalOf([&] { decode(bytes); });
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void ClassFilesTest::gatherRefuses_data() {
    QTest::addColumn<std::function<void(TempWork&)>>("spoil");
    QTest::addColumn<QString>("expected");
    QTest::addRow("no active test")
        << std::function<void(TempWork&)>([](TempWork& work) { active_test::clear(work.folder); })
        << QStringLiteral("нет активного теста");
    QTest::addRow("no fat.dat") << std::function<void(TempWork&)>([](TempWork& work) {
        QFile::remove(active_test::path(work.folder));
    }) << QStringLiteral("нет активного теста");
    QTest::addRow("empty bank") << std::function<void(TempWork&)>([](TempWork& work) {
        work.writeQuestions({});
    }) << QStringLiteral("нет вопросов или нет данных для контроля");
    QTest::addRow("no settings") << std::function<void(TempWork&)>([](TempWork& work) {
        work.writeBytes(QStringLiteral("fn.dat"), {});
    }) << QStringLiteral("нет вопросов или нет данных для контроля");
    QTest::addRow("too few questions") << std::function<void(TempWork&)>([](TempWork& work) {
        question_bank::writeLineCount(work.folder, 14);
    }) << QStringLiteral("в тесте меньше вопросов, чем задано в настройке");
    QTest::addRow("question count not a number")
        << std::function<void(TempWork&)>([](TempWork& work) {
               settings_files::saveTestSettings(work.folder, {"x", "3-3", "2-2", "1-1", "0-0"});
           })
        << QStringLiteral("x");
    QTest::addRow("time settings missing") << std::function<void(TempWork&)>([](TempWork& work) {
        QFile::remove(settings_files::timeSettingsPath(work.folder));
    }) << QStringLiteral("timdat.dat");
    QTest::addRow("time settings empty") << std::function<void(TempWork&)>([](TempWork& work) {
        work.writeBytes(QStringLiteral("timdat.dat"), {});
    }) << QStringLiteral("Read beyond end of file");
}

void ClassFilesTest::gatherRefuses() {
    QFETCH(std::function<void(TempWork&)>, spoil);
    QFETCH(QString, expected);
    TeacherFolder teacher;
    spoil(teacher.work);
    const QString message =
        refusalOf([&] { publication::gather(teacher.work.folder, class_names::newId()); });
    QVERIFY2(message.startsWith(QStringLiteral("Тест нельзя опубликовать: ")), qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void ClassFilesTest::laidPublicationStartsAsTheTeachersTest() {
    TeacherFolder teacher;
    const QString id = class_names::newId();
    const Publication gathered = publication::gather(teacher.work.folder, id);
    QCOMPARE(gathered.id, id);
    QCOMPARE(gathered.formatVersion, class_names::kFormatVersion);
    QCOMPARE(gathered.pictures.size(), std::size_t{1});
    QCOMPARE(gathered.pictures[0].name, QString::fromUtf8("рис.bmp"));

    // A station's folder that held another test and its results.
    TempWork station;
    station.writeQuestionCount(9);
    station.writeBytes(results_files::kJournalFile, QByteArray(JournalRecord::kSize, 'j'));
    station.writeBytes(results_files::kStatisticsFile, QByteArray(StatisticsRecord::kSize, 's'));
    publication::layInto(publication::decode(publication::encode(gathered)), station.folder);

    const session::StartCheck atTeacher = session::checkStart(teacher.work.folder);
    const session::StartCheck atStation = session::checkStart(station.folder);
    QCOMPARE(int(atStation.refusal), int(session::StartRefusal::None));
    QVERIFY(atStation.plan.questions == atTeacher.plan.questions);
    QCOMPARE(atStation.plan.questionsPerStudent, atTeacher.plan.questionsPerStudent);
    QVERIFY(atStation.plan.gradeRanges == atTeacher.plan.gradeRanges);
    QCOMPARE(atStation.plan.drawable, atTeacher.plan.drawable);
    QCOMPARE(atStation.plan.testName, highBytes(40, 0xC0));
    QCOMPARE(atStation.plan.testName, atTeacher.plan.testName);
    for (const char* name : {"danye.dat", "kv.dat", "fn.dat", "timdat.dat", "рис.bmp"}) {
        compareFiles(teacher.work, station, QString::fromUtf8(name));
    }
    QVERIFY(!QFileInfo::exists(station.file(QString::fromUtf8("нет.bmp"))));
    QCOMPARE(station.bytes(results_files::kJournalFile), QByteArray());
    QCOMPARE(station.bytes(results_files::kStatisticsFile), QByteArray());
}

void ClassFilesTest::publicationVersionFollowsTheAnswers_data() {
    QTest::addColumn<int>("lacking");  // the bank answer left out of the fifth question, 0: none
    QTest::addColumn<int>("version");
    QTest::addRow("four answers everywhere") << 0 << class_names::kFormatVersion;
    QTest::addRow("one question of three answers")
        << 3 << class_names::kFewerAnswersFormatVersion;
}

// A station of this build takes either version and starts the same test as the teacher.
void ClassFilesTest::publicationVersionFollowsTheAnswers() {
    QFETCH(int, lacking);
    QFETCH(int, version);
    TeacherFolder teacher;
    if (lacking != 0) {
        auto questions = question_bank::readQuestions(question_bank::bankPath(teacher.work.folder));
        std::string* answers[] = {&questions[4].answer1, &questions[4].answer2,
                                  &questions[4].answer3, &questions[4].answer4};
        answers[lacking - 1]->clear();
        teacher.work.writeQuestions(questions);
    }
    const Publication gathered = publication::gather(teacher.work.folder, class_names::newId());
    QCOMPARE(gathered.formatVersion, version);
    const QByteArray file = publication::encode(gathered);
    QVERIFY(file.startsWith("zachet-publication " + QByteArray::number(version) + '\n'));
    const Publication read = publication::decode(file);
    QVERIFY(read == gathered);

    TempWork station;
    publication::layInto(read, station.folder);
    const session::StartCheck atStation = session::checkStart(station.folder);
    QCOMPARE(int(atStation.refusal), int(session::StartRefusal::None));
    QCOMPARE(atStation.plan.questions[4].answerCount(), lacking == 0 ? 4 : 3);
}

void ClassFilesTest::keylessCopyKeepsTheKindOfEachQuestion_data() {
    QTest::addColumn<QString>("present");  // the bank answers the question has
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("placeholder");
    QTest::addRow("one right, not the first") << QStringLiteral("1234") << 3 << 1;
    QTest::addRow("one right, answer 1 missing") << QStringLiteral("234") << 4 << 2;
    QTest::addRow("no right answer") << QStringLiteral("1234") << 0 << 1;
    QTest::addRow("two right") << QStringLiteral("1234") << 34 << 12;
    QTest::addRow("all four right") << QStringLiteral("1234") << 4321 << 12;
    QTest::addRow("several right, answer 2 missing") << QStringLiteral("134") << 34 << 13;
    QTest::addRow("several named, one of them missing") << QStringLiteral("123") << 34 << 1;
    QTest::addRow("two answers") << QStringLiteral("24") << 24 << 24;
}

void ClassFilesTest::keylessCopyKeepsTheKindOfEachQuestion() {
    QFETCH(QString, present);
    QFETCH(int, code);
    QFETCH(int, placeholder);
    QuestionRecord question = sampleQuestion(1, code);
    question.question = highBytes(255);
    question.pictureName = "рис.bmp";
    std::string* answers[] = {&question.answer1, &question.answer2, &question.answer3,
                              &question.answer4};
    for (int number = 1; number <= 4; ++number) {
        if (!present.contains(QString::number(number))) {
            answers[number - 1]->clear();
        }
    }
    // A second question keeps the copy honest about where one record ends; a trailing
    // fragment holds the start of a third.
    const QuestionRecord second = sampleQuestion(2, 4);
    Publication publication = samplePublication();
    publication.bank = question.encode() + second.encode() + second.encode().left(1300);

    const QByteArray file = publication::encode(publication::withoutKeys(publication));
    const Publication copy = publication::decode(file);
    QCOMPARE(copy.bank.size(), qsizetype{2 * QuestionRecord::kSize});
    QuestionRecord expected = question;
    expected.answerCode = placeholder;
    QVERIFY(QuestionRecord::decode(copy.bank.left(QuestionRecord::kSize)) == expected);
    QuestionRecord expectedSecond = second;
    expectedSecond.answerCode = 1;
    QVERIFY(QuestionRecord::decode(copy.bank.mid(QuestionRecord::kSize)) == expectedSecond);
    Publication rest = copy;
    rest.bank = publication.bank;
    QVERIFY(rest == publication);
}

QTEST_GUILESS_MAIN(ClassFilesTest)
#include "tst_class_files.moc"
