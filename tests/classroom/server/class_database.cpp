// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_database.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

QString passwordIn(const QString& report, const QString& role) {
    const QRegularExpression line(
        QStringLiteral("^[^:\\n]+:\\d+:[^:\\n]+:%1:(\\S+)$").arg(QRegularExpression::escape(role)),
        QRegularExpression::MultilineOption);
    return line.match(report).captured(1);
}

ClassDatabase::ClassDatabase(const PgServer& server, const QString& name,
                             const QStringList& teachers)
    : server_(server), name_(name), roles_(class_roles::forDatabase(name)) {
    server_.createDatabase(name);
    studentPassword = passwordIn(setUp(), roles_.student);
    for (const QString& teacher : teachers) {
        class_setup::Request request;
        request.addTeacher = teacher;
        teacherPasswords[teacher] = passwordIn(setUp(request), roles_.teacher(teacher));
    }
}

QString ClassDatabase::setUp(const class_setup::Request& request, const QStringList& steps) const {
    const auto connection = administrator();
    return class_setup::run(*connection, request, steps);
}

std::unique_ptr<PgConnection> ClassDatabase::connect(const QString& role, const QString& password,
                                                     const QString& room) const {
    QString conninfo = server_.connInfo(role, password, QStringLiteral("127.0.0.1"), name_);
    if (!room.isEmpty()) {
        conninfo += QStringLiteral(" options=%1")
                        .arg(conninfoValue(QStringLiteral("-c zachet.room=") + room));
    }
    auto connection = std::make_unique<PgConnection>();
    connection->open(conninfo);
    return connection;
}

std::unique_ptr<PgConnection> ClassDatabase::student(const QString& room) const {
    return connect(roles_.student, studentPassword, room);
}

std::unique_ptr<PgConnection> ClassDatabase::teacher(const QString& name,
                                                     const QString& room) const {
    return connect(roles_.teacher(name), teacherPasswords.at(name), room);
}

std::unique_ptr<PgConnection> ClassDatabase::administrator() const {
    auto connection = std::make_unique<PgConnection>();
    connection->open(server_.superuserConnInfo(name_));
    return connection;
}

void publishAs(PgConnection& teacher, const PublicationRows& publication) {
    // The claim first, as the program makes it: a publication goes only into a held room.
    teacher.exec(QStringLiteral("INSERT INTO zachet.rooms (room, teacher_id, computer, os_user, "
                                "since) VALUES ($1, 't', 'pc', 'u', now()) "
                                "ON CONFLICT (room) DO NOTHING"),
                 {publication.room});
    teacher.exec(
        QStringLiteral("INSERT INTO zachet.publications (id, room, test_name, "
                       "questions_per_student, low, high, station_copy) "
                       "VALUES ($1, $2, $3, $4, $5::int[], $6::int[], $7)"),
        {publication.id, publication.room, publication.testName, publication.questionsPerStudent,
         publication.low, publication.high, publication.stationCopy});
    for (std::size_t i = 0; i < publication.questions.size(); ++i) {
        const QuestionRow& row = publication.questions[i];
        const QStringList answers(row.answers.begin(), row.answers.end());
        const auto present = static_cast<int>(std::count_if(
            answers.begin(), answers.end(), [](const QString& a) { return !a.isEmpty(); }));
        teacher.exec(QStringLiteral("INSERT INTO zachet.publication_questions (publication_id, "
                                    "bank_number, question, answers, answer_count, key, multi, "
                                    "countable) VALUES ($1, $2, $3, $4::text[], $5, $6, $7, $8)"),
                     {publication.id, static_cast<int>(i + 1), row.question, answers, present,
                      row.key, row.multi, row.countable});
    }
    teacher.exec(QStringLiteral("UPDATE zachet.rooms SET publication_id = $2 WHERE room = $1"),
                 {publication.room, publication.id});
}

PgResult submit(PgConnection& station, const QString& sessionId, const SubmittedSession& session) {
    return station.exec(
        QStringLiteral("SELECT grade, keys, rights::int[] FROM zachet.submit_session($1, $2, $3, "
                       "$4, $5, $6, $7, $8::int[], $9::int[])"),
        {sessionId, session.publicationId, session.stationId, session.computer, session.student,
         session.sessionDate, session.statisticsDate, session.bankNumbers, session.chosen});
}
