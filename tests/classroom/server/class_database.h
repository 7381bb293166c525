// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class database on a test's own server, set up by zachet --class-setup's code as the
// server's administrator (the superuser) would, and connections as its roles. A publication is
// put there as a teacher's program does: plain SQL under the teacher's own rights.

#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "classroom/server/class_roles.h"
#include "classroom/server/class_setup.h"
#include "classroom/server/pg_connection.h"
#include "pg_server.h"

// The password of role in a set-up report's .pgpass line, or "" when it holds none.
QString passwordIn(const QString& report, const QString& role);

class ClassDatabase {
public:
    // Creates the database and sets it up, with a login for each teacher.
    ClassDatabase(const PgServer& server, const QString& name, const QStringList& teachers = {});

    // Runs the set-up again as the administrator; returns its report.
    QString setUp(const class_setup::Request& request = {},
                  const QStringList& steps = class_setup::schemaSteps()) const;

    // A connection as role over TCP, in room (none: the database's only class).
    std::unique_ptr<PgConnection> connect(const QString& role, const QString& password,
                                          const QString& room = QString()) const;
    std::unique_ptr<PgConnection> student(const QString& room = QString()) const;
    std::unique_ptr<PgConnection> teacher(const QString& name,
                                          const QString& room = QString()) const;
    std::unique_ptr<PgConnection> administrator() const;

    const QString& name() const { return name_; }
    const ClassRoles& roles() const { return roles_; }
    QString studentPassword;
    std::map<QString, QString> teacherPasswords;

private:
    const PgServer& server_;
    QString name_;
    ClassRoles roles_;
};

struct QuestionRow {
    QString question;
    std::array<QString, 4> answers;  // "" for an answer the question lacks
    int key = 0;                     // bank-order bits
    bool multi = false;
    bool countable = true;  // false when the answer code names an answer twice
};

struct PublicationRows {
    QString id;
    QString room;
    QString testName = QStringLiteral("Дроби");
    int questionsPerStudent = 1;
    std::vector<int> low{0, 0, 0, 0};  // for 5, 4, 3, 2
    std::vector<int> high{0, 0, 0, 0};
    std::vector<QuestionRow> questions;  // bank numbers from 1
    QByteArray stationCopy = QByteArrayLiteral("station copy");
};

// Publishes on the teacher's connection: the rows, and the room's claim pointing at them.
void publishAs(PgConnection& teacher, const PublicationRows& publication);

// The arguments of zachet.submit_session after the session's id.
struct SubmittedSession {
    QString publicationId;
    QString stationId = QStringLiteral("station-1");
    QString computer = QStringLiteral("kab12-pc3");
    QString student = QStringLiteral("Иванова Мария");
    QString sessionDate = QStringLiteral("03.01.2027");
    QString statisticsDate = QStringLiteral("03.01.2027");
    std::vector<int> bankNumbers;
    std::vector<int> chosen;
};

// Calls zachet.submit_session; the result's row holds the grade, the keys and, as 1 or 0,
// whether each question was counted right.
PgResult submit(PgConnection& station, const QString& sessionId, const SubmittedSession& session);
