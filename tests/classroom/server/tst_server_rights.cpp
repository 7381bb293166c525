// SPDX-License-Identifier: GPL-3.0-or-later
// What the server lets each role of a class do, each refusal checked on a real server: the
// student role has no table and no key, sees no other station's progress or session and sends
// sessions only to its own room's publications; a teacher sees and changes only its own
// publications and sessions, cannot take another's room nor publish into it; another
// database's roles cannot connect.

#include <QtTest>
#include <memory>

#include "class_database.h"
#include "core/run_time_error.h"

namespace {

const QString kAnna = QStringLiteral("anna");
const QString kBoris = QStringLiteral("boris");
const QString kPermissionDenied = QStringLiteral("42501");

// The SQLSTATE of the statement's refusal, or "" when the server ran it.
QString refusalOf(PgConnection& connection, const QString& sql) {
    try {
        connection.exec(sql);
    } catch (const ServerError& error) {
        return error.sqlState().isEmpty() ? error.message() : error.sqlState();
    }
    return QString();
}

PublicationRows publicationOf(const QString& id, const QString& room) {
    PublicationRows rows;
    rows.id = id;
    rows.room = room;
    rows.questionsPerStudent = 2;
    rows.low = {2, 1, 0, 0};
    rows.high = {2, 1, 0, 0};
    rows.questions = {
        {QStringLiteral("2 + 2"),
         {QStringLiteral("3"), QStringLiteral("4"), QString(), QString()},
         2,
         false},
        {QStringLiteral("Чётные"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
         10,
         true},
    };
    rows.stationCopy = QByteArrayLiteral("copy of ") + id.toUtf8();
    return rows;
}

}  // namespace

class TestServerRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theStudentHasNoTable_data();
    void theStudentHasNoTable();
    void theStudentRunsOnlyTheStationFunctions();
    void aStationReadsThePublicationWithoutKeys();
    void aStationReportsOnlyForItsOwnRoom();
    void aSessionIsReadOnlyByItsOwnStation();
    void aStationSendsOnlyToItsOwnRoom_data();
    void aStationSendsOnlyToItsOwnRoom();
    void aTeacherSeesOnlyItsOwnRows_data();
    void aTeacherSeesOnlyItsOwnRows();
    void aTeacherCannotWriteAsAnother_data();
    void aTeacherCannotWriteAsAnother();
    void anotherDatabasesRolesCannotConnect_data();
    void anotherDatabasesRolesCannotConnect();

private:
    std::unique_ptr<PgServer> server_;
    std::unique_ptr<ClassDatabase> school_;
    std::unique_ptr<ClassDatabase> otherSchool_;
};

// Anna's class in the database's room "", Boris's in room "b" and a closed one of his in room
// "d"; a session on each of the first two and a report from a station of each of their rooms.
void TestServerRights::initTestCase() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    server_ = std::make_unique<PgServer>();
    school_ = std::make_unique<ClassDatabase>(*server_, QStringLiteral("school1"),
                                              QStringList{kAnna, kBoris});
    otherSchool_ = std::make_unique<ClassDatabase>(*server_, QStringLiteral("school2"),
                                                   QStringList{QStringLiteral("vera")});
    publishAs(*school_->teacher(kAnna), publicationOf(QStringLiteral("p-anna"), QString()));
    publishAs(*school_->teacher(kBoris),
              publicationOf(QStringLiteral("p-boris"), QStringLiteral("b")));
    const auto boris = school_->teacher(kBoris);
    publishAs(*boris, publicationOf(QStringLiteral("p-closed"), QStringLiteral("d")));
    boris->exec(
        QStringLiteral("UPDATE zachet.publications SET open = false WHERE id = 'p-closed'"));

    SubmittedSession session;
    session.bankNumbers = {1, 2};
    session.chosen = {2, 2};
    session.publicationId = QStringLiteral("p-anna");
    session.stationId = QStringLiteral("station-a");
    submit(*school_->student(), QStringLiteral("s-anna"), session);
    session.publicationId = QStringLiteral("p-boris");
    session.stationId = QStringLiteral("station-b");
    submit(*school_->student(QStringLiteral("b")), QStringLiteral("s-boris"), session);

    const QString report = QStringLiteral("SELECT zachet.report_progress('%1', '\\x%2'::bytea)");
    school_->student()->exec(report.arg(QStringLiteral("station-a"), QStringLiteral("aa")));
    school_->student(QStringLiteral("b"))
        ->exec(report.arg(QStringLiteral("station-b"), QStringLiteral("bb")));
}

void TestServerRights::theStudentHasNoTable_data() {
    QTest::addColumn<QString>("statement");
    for (const char* table : {"schema_info", "settings", "rooms", "publications",
                              "publication_questions", "sessions", "session_answers", "progress"}) {
        QTest::addRow("read %s", table)
            << QStringLiteral("SELECT * FROM zachet.%1").arg(QString::fromLatin1(table));
    }
    QTest::addRow("store a session") << QStringLiteral(
        "INSERT INTO zachet.sessions (id, publication_id, owner, room, station_id, computer, "
        "student, session_date, statistics_date, test_name, grade, right_count, asked, "
        "questions_per_student) VALUES ('x', 'p-anna', 'school1_teacher_anna', '', 's', 'c', "
        "'n', 'd', 'd', 't', '5', 2, 2, 2)");
    QTest::addRow("overwrite progress") << QStringLiteral("UPDATE zachet.progress SET report = ''");
    QTest::addRow("remove progress") << QStringLiteral("DELETE FROM zachet.progress");
    QTest::addRow("open a publication")
        << QStringLiteral("UPDATE zachet.publications SET open = true");
    QTest::addRow("grade by hand")
        << QStringLiteral("SELECT zachet.grade_for(1, 2, '{2,1,0,0}', '{2,1,0,0}')");
    QTest::addRow("a new table") << QStringLiteral("CREATE TABLE zachet.mine (x int)");
}

void TestServerRights::theStudentHasNoTable() {
    QFETCH(QString, statement);
    QCOMPARE(refusalOf(*school_->student(), statement), kPermissionDenied);
}

// Of the schema's functions, the student role runs only those made for a station: none of
// them gives a key before a session is stored.
void TestServerRights::theStudentRunsOnlyTheStationFunctions() {
    const PgResult runnable = school_->student()->exec(QStringLiteral(
        "SELECT string_agg(proname, ' ' ORDER BY proname) FROM pg_proc "
        "WHERE pronamespace = 'zachet'::regnamespace AND has_function_privilege(oid, 'EXECUTE')"));
    QCOMPARE(runnable.text(0, 0), QStringLiteral("report_progress schema_version station_current "
                                                 "station_publication submit_session"));
}

void TestServerRights::aStationReadsThePublicationWithoutKeys() {
    const auto station = school_->student();
    const PgResult current =
        station->exec(QStringLiteral("SELECT publication_id, open FROM zachet.station_current()"));
    QCOMPARE(current.rows(), 1);
    QCOMPARE(current.text(0, 0), QStringLiteral("p-anna"));
    QVERIFY(current.boolean(0, 1));
    const PgResult copy = station->exec(QStringLiteral("SELECT zachet.station_publication($1)"),
                                        {QStringLiteral("p-anna")});
    QCOMPARE(copy.bytes(0, 0), publicationOf(QStringLiteral("p-anna"), QString()).stationCopy);
    const QString unknown =
        refusalOf(*station, QStringLiteral("SELECT zachet.station_publication('p-none')"));
    QCOMPARE(unknown, QStringLiteral("P0002"));
    // A room with no publication has none.
    QCOMPARE(school_->student(QStringLiteral("empty"))
                 ->exec(QStringLiteral("SELECT * FROM zachet.station_current()"))
                 .rows(),
             0);
}

// A report lands in the room of the station's connection; each teacher sees only its own
// room's stations.
void TestServerRights::aStationReportsOnlyForItsOwnRoom() {
    school_->student(QStringLiteral("b"))
        ->exec(QStringLiteral("SELECT zachet.report_progress('station-a', '\\xbbbb'::bytea)"));
    const QString reports = QStringLiteral(
        "SELECT string_agg(room || ':' || station_id || ':' || encode(report, 'hex'), ' ' "
        "ORDER BY room, station_id) FROM zachet.progress");
    QCOMPARE(school_->teacher(kAnna)->exec(reports).text(0, 0), QStringLiteral(":station-a:aa"));
    QCOMPARE(school_->teacher(kBoris)->exec(reports).text(0, 0),
             QStringLiteral("b:station-a:bbbb b:station-b:bb"));
    QCOMPARE(
        refusalOf(*school_->student(), QStringLiteral("SELECT zachet.report_progress('station-a', "
                                                      "decode(repeat('00', 65537), 'hex'))")),
        QStringLiteral("22023"));
}

// A resend of a stored session gives its verdict back only to the station that sent it.
void TestServerRights::aSessionIsReadOnlyByItsOwnStation() {
    SubmittedSession session;
    session.publicationId = QStringLiteral("p-anna");
    session.stationId = QStringLiteral("station-x");
    session.bankNumbers = {1, 2};
    session.chosen = {2, 2};
    try {
        submit(*school_->student(), QStringLiteral("s-anna"), session);
        QFAIL("another station read a stored session");
    } catch (const ServerError& error) {
        QCOMPARE(error.sqlState(), QStringLiteral("22023"));
    }
    session.stationId = QStringLiteral("station-a");
    const PgResult verdict = submit(*school_->student(), QStringLiteral("s-anna"), session);
    QCOMPARE(verdict.text(0, 0), QStringLiteral("4"));
    QCOMPARE(verdict.integers(0, 1), (std::vector<int>{2, 10}));
}

void TestServerRights::aStationSendsOnlyToItsOwnRoom_data() {
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("room");  // the station's
    QTest::addColumn<QString>("publication");
    QTest::addColumn<bool>("taken");
    QTest::addRow("its own room's") << "s-own"
                                    << "b"
                                    << "p-boris" << true;
    QTest::addRow("a closed one of its own room") << "s-closed"
                                                  << "d"
                                                  << "p-closed" << true;
    QTest::addRow("the database's room's, from a named room") << "s-from-b"
                                                              << "b"
                                                              << "p-anna" << false;
    QTest::addRow("a named room's, from the database's room") << "s-from-none"
                                                              << ""
                                                              << "p-boris" << false;
    QTest::addRow("another named room's") << "s-from-d"
                                          << "d"
                                          << "p-boris" << false;
}

// Another room's publication takes no session: its teacher would collect a stranger's.
void TestServerRights::aStationSendsOnlyToItsOwnRoom() {
    QFETCH(QString, sessionId);
    QFETCH(QString, room);
    QFETCH(QString, publication);
    QFETCH(bool, taken);
    SubmittedSession session;
    session.publicationId = publication;
    session.bankNumbers = {1, 2};
    session.chosen = {2, 10};
    try {
        QCOMPARE(submit(*school_->student(room), sessionId, session).text(0, 0),
                 QStringLiteral("5"));
        QVERIFY2(taken, "a session was taken by another room's publication");
    } catch (const ServerError& error) {
        QVERIFY2(!taken, qPrintable(error.message()));
        QCOMPARE(error.sqlState(), QStringLiteral("22023"));
        const QString refusal = QStringLiteral("Публикация %1 не из этого кабинета.");
        QVERIFY2(error.message().endsWith(refusal.arg(publication)), qPrintable(error.message()));
    }
    const PgResult stored = school_->administrator()->exec(
        QStringLiteral("SELECT count(*) FROM zachet.sessions WHERE id = $1"), {sessionId});
    QCOMPARE(stored.integer(0, 0), taken ? 1 : 0);
}

void TestServerRights::aTeacherSeesOnlyItsOwnRows_data() {
    QTest::addColumn<QString>("query");  // counts Anna's rows
    QTest::addRow("publications") << QStringLiteral(
        "SELECT count(*) FROM zachet.publications WHERE id = 'p-anna'");
    QTest::addRow("questions and keys") << QStringLiteral(
        "SELECT count(*) FROM zachet.publication_questions WHERE publication_id = 'p-anna'");
    QTest::addRow("sessions") << QStringLiteral(
        "SELECT count(*) FROM zachet.sessions WHERE id = 's-anna'");
    QTest::addRow("answers") << QStringLiteral(
        "SELECT count(*) FROM zachet.session_answers WHERE session_id = 's-anna'");
    QTest::addRow("taking a session") << QStringLiteral(
        "WITH t AS (UPDATE zachet.sessions SET taken_at = now() WHERE id = 's-anna' "
        "RETURNING 1) SELECT count(*) FROM t");
    QTest::addRow("setting a session aside") << QStringLiteral(
        "WITH t AS (UPDATE zachet.sessions SET aside = true WHERE id = 's-anna' "
        "RETURNING 1) SELECT count(*) FROM t");
    QTest::addRow("closing the publication") << QStringLiteral(
        "WITH t AS (UPDATE zachet.publications SET open = false WHERE id = 'p-anna' "
        "RETURNING 1) SELECT count(*) FROM t");
    QTest::addRow("removing answers") << QStringLiteral(
        "WITH t AS (DELETE FROM zachet.session_answers WHERE session_id = 's-anna' "
        "RETURNING 1) SELECT count(*) FROM t");
    QTest::addRow("removing the session") << QStringLiteral(
        "WITH t AS (DELETE FROM zachet.sessions WHERE id = 's-anna' RETURNING 1) "
        "SELECT count(*) FROM t");
    QTest::addRow("removing the questions") << QStringLiteral(
        "WITH t AS (DELETE FROM zachet.publication_questions WHERE publication_id = "
        "'p-anna' RETURNING 1) SELECT count(*) FROM t");
    QTest::addRow("releasing the room") << QStringLiteral(
        "WITH t AS (DELETE FROM zachet.rooms WHERE room = '' RETURNING 1) "
        "SELECT count(*) FROM t");
}

// Boris finds none of Anna's rows; Anna, in a transaction she rolls back, finds them.
void TestServerRights::aTeacherSeesOnlyItsOwnRows() {
    QFETCH(QString, query);
    QCOMPARE(school_->teacher(kBoris)->exec(query).text(0, 0), QStringLiteral("0"));
    const auto anna = school_->teacher(kAnna);
    anna->exec(QStringLiteral("BEGIN"));
    QVERIFY(anna->exec(query).integer(0, 0) > 0);
    anna->exec(QStringLiteral("ROLLBACK"));
}

void TestServerRights::aTeacherCannotWriteAsAnother_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal");
    QTest::addRow("a publication in Anna's name")
        << QStringLiteral(
               "INSERT INTO zachet.publications (id, room, owner, test_name, "
               "questions_per_student, low, high, station_copy) VALUES ('p-x', '', "
               "'school1_teacher_anna', 'T', 1, '{1,0,0,0}', '{1,0,0,0}', '')")
        << kPermissionDenied;
    QTest::addRow("a question into Anna's publication")
        << QStringLiteral(
               "INSERT INTO zachet.publication_questions (publication_id, owner, bank_number, "
               "question, answers, answer_count, key, multi) VALUES ('p-anna', "
               "'school1_teacher_anna', 9, 'q', '{a,b,\"\",\"\"}', 2, 1, false)")
        << kPermissionDenied;
    QTest::addRow("his question into Anna's publication")
        << QStringLiteral(
               "INSERT INTO zachet.publication_questions (publication_id, bank_number, "
               "question, answers, answer_count, key, multi) VALUES ('p-anna', 9, 'q', "
               "'{a,b,\"\",\"\"}', 2, 1, false)")
        << kPermissionDenied;
    QTest::addRow("his room sent to Anna's publication")
        << QStringLiteral("UPDATE zachet.rooms SET publication_id = 'p-anna' WHERE room = 'b'")
        << kPermissionDenied;
    QTest::addRow("a session of his own making")
        << QStringLiteral(
               "INSERT INTO zachet.sessions (id, publication_id, owner, room, station_id, "
               "computer, student, session_date, statistics_date, test_name, grade, "
               "right_count, asked, questions_per_student) VALUES ('x', 'p-boris', "
               "'school1_teacher_boris', 'b', 's', 'c', 'n', 'd', 'd', 't', '5', 2, 2, 2)")
        << kPermissionDenied;
    QTest::addRow("a room claimed in Anna's name")
        << QStringLiteral(
               "INSERT INTO zachet.rooms (room, owner) VALUES ('c', 'school1_teacher_anna')")
        << kPermissionDenied;
    QTest::addRow("Anna's room claimed anew")
        << QStringLiteral("INSERT INTO zachet.rooms (room, publication_id) VALUES ('', 'p-boris')")
        << QStringLiteral("23505");
    QTest::addRow("Anna's room taken over")
        << QStringLiteral(
               "INSERT INTO zachet.rooms (room, publication_id) VALUES ('', 'p-boris') "
               "ON CONFLICT (room) DO UPDATE SET owner = session_user, publication_id = 'p-boris'")
        << kPermissionDenied;
    QTest::addRow("his room given to Anna")
        << QStringLiteral("UPDATE zachet.rooms SET owner = 'school1_teacher_anna' WHERE room = 'b'")
        << kPermissionDenied;
    QTest::addRow("a publication into Anna's room")
        << QStringLiteral(
               "INSERT INTO zachet.publications (id, room, test_name, questions_per_student, "
               "low, high, station_copy) VALUES ('p-x', '', 'T', 1, '{1,0,0,0}', '{1,0,0,0}', '')")
        << kPermissionDenied;
    QTest::addRow("a publication into a room nobody holds")
        << QStringLiteral(
               "INSERT INTO zachet.publications (id, room, test_name, questions_per_student, "
               "low, high, station_copy) VALUES ('p-x', 'free', 'T', 1, '{1,0,0,0}', "
               "'{1,0,0,0}', '')")
        << kPermissionDenied;
    QTest::addRow("a publication of his dated ahead")
        << QStringLiteral(
               "INSERT INTO zachet.publications (id, room, test_name, questions_per_student, "
               "low, high, station_copy, published_at) VALUES ('p-x', 'b', 'T', 1, "
               "'{1,0,0,0}', '{1,0,0,0}', '', now() + interval '1 year')")
        << kPermissionDenied;
    QTest::addRow("his publication dated ahead")
        << QStringLiteral(
               "UPDATE zachet.publications SET published_at = now() + "
               "interval '1 year' WHERE id = 'p-boris'")
        << kPermissionDenied;
    QTest::addRow("his publication moved to Anna's room")
        << QStringLiteral("UPDATE zachet.publications SET room = '' WHERE id = 'p-boris'")
        << kPermissionDenied;
    QTest::addRow("retention changed")
        << QStringLiteral("UPDATE zachet.settings SET retention_days = 1") << kPermissionDenied;
}

void TestServerRights::aTeacherCannotWriteAsAnother() {
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    QCOMPARE(refusalOf(*school_->teacher(kBoris), statement), refusal);
    const PgResult claim = school_->teacher(kAnna)->exec(
        QStringLiteral("SELECT owner, publication_id FROM zachet.rooms WHERE room = ''"));
    QCOMPARE(claim.text(0, 0), QStringLiteral("school1_teacher_anna"));
    QCOMPARE(claim.text(0, 1), QStringLiteral("p-anna"));
    QCOMPARE(school_->student()
                 ->exec(QStringLiteral("SELECT publication_id FROM zachet.station_current()"))
                 .text(0, 0),
             QStringLiteral("p-anna"));
}

void TestServerRights::anotherDatabasesRolesCannotConnect_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("fromSchool2");  // the role's password is school2's, else school1's
    QTest::addColumn<QString>("database");
    QTest::addRow("school2's student to school1")
        << QStringLiteral("school2_student") << true << QStringLiteral("school1");
    QTest::addRow("school2's teacher to school1")
        << QStringLiteral("school2_teacher_vera") << true << QStringLiteral("school1");
    QTest::addRow("school1's student to school2")
        << QStringLiteral("school1_student") << false << QStringLiteral("school2");
}

void TestServerRights::anotherDatabasesRolesCannotConnect() {
    QFETCH(QString, role);
    QFETCH(bool, fromSchool2);
    QFETCH(QString, database);
    const ClassDatabase& own = fromSchool2 ? *otherSchool_ : *school_;
    const QString password = role.endsWith(QStringLiteral("_student"))
                                 ? own.studentPassword
                                 : own.teacherPasswords.at(QStringLiteral("vera"));
    // The role reaches its own database, so the refusal below is about the other one.
    QCOMPARE(own.connect(role, password)->exec(QStringLiteral("SELECT current_user")).text(0, 0),
             role);
    PgConnection connection;
    try {
        connection.open(server_->connInfo(role, password, QStringLiteral("127.0.0.1"), database));
        QFAIL("connected to another school's database");
    } catch (const ServerError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("permission denied for database")) ||
                     error.message().contains(QStringLiteral("CONNECT")),
                 qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestServerRights)
#include "tst_server_rights.moc"
