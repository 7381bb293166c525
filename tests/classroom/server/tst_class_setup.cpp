// SPDX-License-Identifier: GPL-3.0-or-later
// zachet --class-setup on a real server: a second set-up changes nothing, a teacher's login
// and its password, names the set-up refuses, roles that are not the class's own, an older
// schema brought up in one transaction, and a schema that needs a newer program.

#include <QProcess>
#include <QtTest>
#include <memory>

#include "class_database.h"
#include "classroom/server/server_schema.h"
#include "core/run_time_error.h"

namespace {

// What a set-up makes in a database: the schema's objects with their rights and policies, the
// functions' bodies, and who may connect.
const QString kCatalog = QStringLiteral(
    "SELECT string_agg(x, E'\\n' ORDER BY x) FROM ("
    " SELECT c.relname || ' ' || c.relkind::text || ' ' || coalesce(c.relacl::text, '') || ' ' ||"
    "  c.relrowsecurity FROM pg_class c WHERE c.relnamespace = 'zachet'::regnamespace"
    " UNION ALL SELECT p.proname || ' ' || coalesce(p.proacl::text, '') || ' ' || md5(p.prosrc) ||"
    "  ' ' || p.prosecdef FROM pg_proc p WHERE p.pronamespace = 'zachet'::regnamespace"
    " UNION ALL SELECT polname || ' ' || polrelid::regclass || ' ' || polroles::regrole[]::text ||"
    "  ' ' || coalesce(pg_get_expr(polqual, polrelid), '') FROM pg_policy"
    " UNION ALL SELECT datacl::text FROM pg_database WHERE datname = current_database()"
    " UNION ALL SELECT rolname FROM pg_roles WHERE rolname LIKE current_database() || '%') s(x)");

QString failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.message();
    }
    return QString();
}

bool canLogIn(const ClassDatabase& database, const QString& role, const QString& password) {
    return failureOf([&] {
               database.connect(role, password)
                   ->exec(QStringLiteral("SELECT * FROM zachet.schema_version()"));
           })
        .isEmpty();
}

}  // namespace

class TestClassSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSecondSetUpChangesNothing();
    void aTeacherGetsALoginWithAHashedPassword();
    void namesThatAreRefused_data();
    void namesThatAreRefused();
    void anotherDatabasesRolesAreNotTaken();
    void anOlderSchemaIsBroughtUpInOneTransaction();
    void aSchemaNeedingANewerProgramIsRefused_data();
    void aSchemaNeedingANewerProgramIsRefused();
    void theProgramSetsUpWithoutADisplay();
    void anAdministratorWhoIsNoSuperuserSetsUp();

private:
    std::unique_ptr<PgServer> server_;
    std::unique_ptr<ClassDatabase> newer_;
};

void TestClassSetup::initTestCase() {
    if (const QString reason = PgServer::unavailableReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    server_ = std::make_unique<PgServer>();
}

void TestClassSetup::aSecondSetUpChangesNothing() {
    const ClassDatabase database(*server_, QStringLiteral("twice"));
    QVERIFY(canLogIn(database, database.roles().student, database.studentPassword));
    class_setup::Request retention;
    retention.retentionDays = 30;
    database.setUp(retention);
    server_->execute(QStringLiteral("INSERT INTO zachet.publications (id, room, owner, test_name, "
                                    "questions_per_student, low, high, station_copy) VALUES "
                                    "('p1', '', 'nobody', 'T', 1, '{1,0,0,0}', '{1,0,0,0}', '')"),
                     database.name());
    const QString before = server_->scalar(kCatalog, database.name());

    const QString report = database.setUp();
    QVERIFY2(report.contains(QStringLiteral("уже была")), qPrintable(report));
    QCOMPARE(server_->scalar(kCatalog, database.name()), before);
    // The student's password is not replaced, nor told again; the data and settings stay.
    QCOMPARE(passwordIn(report, database.roles().student), QString());
    QVERIFY(canLogIn(database, database.roles().student, database.studentPassword));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT count(*) FROM zachet.publications"),
                             database.name()),
             QStringLiteral("1"));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT retention_days FROM zachet.settings"),
                             database.name()),
             QStringLiteral("30"));
    QVERIFY(report.contains(QStringLiteral("хранятся на сервере ещё 30 дн.")));
}

void TestClassSetup::aTeacherGetsALoginWithAHashedPassword() {
    const ClassDatabase database(*server_, QStringLiteral("school7"), {QStringLiteral("anna")});
    const QString role = database.roles().teacher(QStringLiteral("anna"));
    QCOMPARE(role, QStringLiteral("school7_teacher_anna"));
    const QString first = database.teacherPasswords.at(QStringLiteral("anna"));
    QCOMPARE(first.size(), 24);
    QVERIFY(canLogIn(database, role, first));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT pg_has_role('%1', 'school7_teachers', "
                                            "'member')")
                                 .arg(role)),
             QStringLiteral("t"));
    const QString stored = server_->scalar(
        QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'").arg(role));
    QVERIFY2(stored.startsWith(QStringLiteral("SCRAM-SHA-256$")), qPrintable(stored));
    QVERIFY(!stored.contains(first));

    class_setup::Request again;
    again.addTeacher = QStringLiteral("anna");
    again.serverHost = QStringLiteral("db.school7.example");
    again.rootCertificate = QStringLiteral("/etc/zachet/root.crt");
    const QString report = database.setUp(again);
    const QString second = passwordIn(report, role);
    QVERIFY2(!second.isEmpty() && second != first, qPrintable(report));
    QVERIFY(canLogIn(database, role, second));
    QVERIFY(!canLogIn(database, role, first));
    const QString port = QString::number(server_->port());
    for (const QString& expected :
         {QStringLiteral("db.school7.example:%1:school7:%2:%3").arg(port, role, second),
          QStringLiteral("[zachet-school7-teacher-anna]\nhost=db.school7.example\nport=%1\n"
                         "dbname=school7\nuser=school7_teacher_anna\nsslmode=verify-full\n"
                         "sslrootcert=/etc/zachet/root.crt\n")
              .arg(port),
          QStringLiteral("[zachet-school7-student]\nhost=db.school7.example\n"),
          QStringLiteral("# options=-c zachet.room=")}) {
        QVERIFY2(report.contains(expected), qPrintable(report));
    }
}

void TestClassSetup::namesThatAreRefused_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<int>("retention");
    QTest::addColumn<QString>("named");  // what the message must name

    QTest::addRow("Cyrillic teacher")
        << QStringLiteral("refused1") << QStringLiteral("анна") << -1 << QStringLiteral("«анна»");
    QTest::addRow("capital letter")
        << QStringLiteral("refused2") << QStringLiteral("Anna") << -1 << QStringLiteral("«Anna»");
    QTest::addRow("hyphen") << QStringLiteral("refused3") << QStringLiteral("a-b") << -1
                            << QStringLiteral("«a-b»");
    QTest::addRow("quote") << QStringLiteral("refused4") << QStringLiteral("a\"; DROP ROLE x; --")
                           << -1 << QStringLiteral("DROP ROLE");
    QTest::addRow("role too long") << QStringLiteral("refused5") << QString(50, u'x') << -1
                                   << QStringLiteral("слишком длинное");
    QTest::addRow("database name too long") << QStringLiteral("d") + QString(55, u'b') << QString()
                                            << -1 << QStringLiteral("слишком длинное");
    QTest::addRow("retention below zero")
        << QStringLiteral("refused6") << QString() << -3 << QStringLiteral("Срок хранения");
}

// A refused set-up says why and leaves nothing behind: no role, no schema.
void TestClassSetup::namesThatAreRefused() {
    QFETCH(QString, database);
    QFETCH(QString, teacher);
    QFETCH(int, retention);
    QFETCH(QString, named);
    server_->createDatabase(database);
    PgConnection administrator;
    administrator.open(server_->superuserConnInfo(database));
    class_setup::Request request;
    request.addTeacher = teacher;
    if (retention != -1) {
        request.retentionDays = retention;
    }
    const QString message = failureOf([&] { class_setup::run(administrator, request); });
    QVERIFY2(message.contains(named), qPrintable(message));
    const QString prefix = database.toLower().left(20);
    QCOMPARE(
        server_->scalar(
            QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname LIKE '%1%'").arg(prefix)),
        QStringLiteral("0"));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = "
                                            "'zachet'"),
                             database),
             QStringLiteral("0"));
}

// Two databases whose names give the same role names: the second set-up refuses, so that one
// school's roles never reach another school's database.
void TestClassSetup::anotherDatabasesRolesAreNotTaken() {
    const ClassDatabase first(*server_, QStringLiteral("lyceum_2"));
    server_->createDatabase(QStringLiteral("Lyceum-2"));
    PgConnection administrator;
    administrator.open(server_->superuserConnInfo(QStringLiteral("Lyceum-2")));
    const QString message = failureOf([&] { class_setup::run(administrator, {}); });
    QVERIFY2(message.contains(QStringLiteral("lyceum_2_owner")) &&
                 message.contains(QStringLiteral("Lyceum-2")),
             qPrintable(message));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = "
                                            "'zachet'"),
                             QStringLiteral("Lyceum-2")),
             QStringLiteral("0"));

    // A role an administrator made by hand is not taken over either.
    server_->createDatabase(QStringLiteral("gymnasium"));
    server_->execute(QStringLiteral("CREATE ROLE gymnasium_student LOGIN"));
    administrator.open(server_->superuserConnInfo(QStringLiteral("gymnasium")));
    const QString own = failureOf([&] { class_setup::run(administrator, {}); });
    QVERIFY2(own.contains(QStringLiteral("gymnasium_student")), qPrintable(own));
    QVERIFY(canLogIn(first, first.roles().student, first.studentPassword));
}

void TestClassSetup::anOlderSchemaIsBroughtUpInOneTransaction() {
    server_->createDatabase(QStringLiteral("upgraded"));
    PgConnection administrator;
    administrator.open(server_->superuserConnInfo(QStringLiteral("upgraded")));
    const QStringList steps = class_setup::schemaSteps();
    QCOMPARE(steps.size(), server_schema::kSchemaVersion);
    const auto tableCount = [&] {
        return server_->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = "
                                              "'zachet'"),
                               QStringLiteral("upgraded"));
    };

    // Version 0: the steps cut short before the first.
    class_setup::run(administrator, {}, {});
    QCOMPARE(tableCount(), QStringLiteral("0"));
    QVERIFY(failureOf([&] {
                server_schema::check(administrator);
            }).contains(QStringLiteral("нет схемы класса")));

    // A step that fails undoes the steps before it in the same set-up.
    const QString broken = QStringLiteral("CREATE TABLE zachet.extra (x int);\nSELECT 1 / 0;\n");
    QVERIFY(!failureOf([&] { class_setup::run(administrator, {}, {steps[0], broken}); }).isEmpty());
    QCOMPARE(tableCount(), QStringLiteral("0"));

    const QString report = class_setup::run(administrator, {});
    QVERIFY2(report.contains(QStringLiteral("версии 1 создана")), qPrintable(report));
    QCOMPARE(server_schema::check(administrator).version, server_schema::kSchemaVersion);
    QCOMPARE(tableCount(), QStringLiteral("8"));

    // A later program's step: version 1 brought to 2, keeping what is there.
    server_->execute(QStringLiteral("UPDATE zachet.settings SET retention_days = 4"),
                     QStringLiteral("upgraded"));
    const QString later = class_setup::run(
        administrator, {}, {steps[0], QStringLiteral("CREATE TABLE zachet.extra (x int);")});
    QVERIFY2(later.contains(QStringLiteral("обновлена с версии 1 до версии 2")), qPrintable(later));
    QCOMPARE(tableCount(), QStringLiteral("9"));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT retention_days FROM zachet.settings"),
                             QStringLiteral("upgraded")),
             QStringLiteral("4"));

    // This program leaves the newer schema as it is, as it still serves this program.
    const QString older = class_setup::run(administrator, {});
    QVERIFY2(older.contains(QStringLiteral("новее этой программы")), qPrintable(older));
    QCOMPARE(tableCount(), QStringLiteral("9"));
    QCOMPARE(server_schema::check(administrator).version, 2);
}

void TestClassSetup::aSchemaNeedingANewerProgramIsRefused_data() {
    QTest::addColumn<QString>("oldestProgram");
    QTest::addColumn<bool>("refused");
    QTest::addRow("this program") << server_schema::programVersion() << false;
    QTest::addRow("an older program") << QStringLiteral("0.9") << false;
    QTest::addRow("a later patch")
        << server_schema::programVersion() + QStringLiteral(".1") << true;
    QTest::addRow("ten, not one") << QStringLiteral("1.10") << true;
    QTest::addRow("a major version") << QStringLiteral("2.0") << true;
}

// Every role of the class checks the schema; a refusing set-up changes nothing.
void TestClassSetup::aSchemaNeedingANewerProgramIsRefused() {
    QFETCH(QString, oldestProgram);
    QFETCH(bool, refused);
    if (!newer_) {
        newer_ = std::make_unique<ClassDatabase>(*server_, QStringLiteral("newer"),
                                                 QStringList{QStringLiteral("olga")});
    }
    const ClassDatabase& database = *newer_;
    server_->execute(QStringLiteral("UPDATE zachet.schema_info SET version = 2, oldest_program = "
                                    "'%1'")
                         .arg(oldestProgram),
                     database.name());
    const QString refusal = server_schema::newerProgramNeeded(oldestProgram);
    QVERIFY(refusal.contains(oldestProgram));
    std::vector<std::unique_ptr<PgConnection>> connections;
    connections.push_back(database.student());
    connections.push_back(database.teacher(QStringLiteral("olga")));
    for (const auto& connection : connections) {
        const QString message = failureOf([&] { server_schema::check(*connection); });
        QCOMPARE(message, refused ? refusal : QString());
    }
    const QString before = server_->scalar(kCatalog, database.name());
    const QString setUp = failureOf([&] { database.setUp(); });
    QCOMPARE(setUp, refused ? refusal : QString());
    QCOMPARE(server_->scalar(kCatalog, database.name()), before);
    QCOMPARE(server_->scalar(QStringLiteral("SELECT version || ' ' || oldest_program FROM "
                                            "zachet.schema_info"),
                             database.name()),
             QStringLiteral("2 ") + oldestProgram);
}

// zachet --class-setup as the administrator runs it on a server: no display, the report on
// standard output, an error on standard error with a failing exit code.
void TestClassSetup::theProgramSetsUpWithoutADisplay() {
    server_->createDatabase(QStringLiteral("command"));
    const auto runProgram = [&](const QStringList& extra, QString* out, QString* err) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                    QStringLiteral("QT_QPA_PLATFORM")}) {
            environment.remove(name);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZACHET_PROGRAM),
                      QStringList{QStringLiteral("--class-setup"), QStringLiteral("--database"),
                                  server_->superuserConnInfo(QStringLiteral("command"))} +
                          extra);
        if (!program.waitForFinished(120'000) || program.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        *out = QString::fromLocal8Bit(program.readAllStandardOutput());
        *err = QString::fromLocal8Bit(program.readAllStandardError());
        return program.exitCode();
    };
    QString out;
    QString err;
    QCOMPARE(runProgram({QStringLiteral("--add-teacher"), QStringLiteral("olga")}, &out, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY2(out.contains(QStringLiteral("[zachet-command-student]")), qPrintable(out));
    const ClassRoles roles = class_roles::forDatabase(QStringLiteral("command"));
    for (const QString& role : {roles.student, roles.teacher(QStringLiteral("olga"))}) {
        const QString password = passwordIn(out, role);
        QVERIFY2(!password.isEmpty(), qPrintable(out));
        PgConnection connection;
        connection.open(server_->connInfo(role, password, QStringLiteral("127.0.0.1"),
                                          QStringLiteral("command")));
        QCOMPARE(server_schema::check(connection).version, server_schema::kSchemaVersion);
    }

    QCOMPARE(runProgram({QStringLiteral("--add-teacher"), QStringLiteral("Olga")}, &out, &err), 1);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(err.startsWith(QStringLiteral("Класс не установлен: Имя учителя «Olga»")),
             qPrintable(err));
}

// A school's administrator may create roles and owns the school's database, no more.
void TestClassSetup::anAdministratorWhoIsNoSuperuserSetsUp() {
    server_->createUser(QStringLiteral("school_admin"), QStringLiteral("admin's secret"));
    server_->execute(QStringLiteral("ALTER ROLE school_admin CREATEROLE"));
    server_->createDatabase(QStringLiteral("delegated"));
    server_->execute(QStringLiteral("ALTER DATABASE delegated OWNER TO school_admin"));
    PgConnection administrator;
    administrator.open(server_->connInfo(QStringLiteral("school_admin"),
                                         QStringLiteral("admin's secret"),
                                         QStringLiteral("127.0.0.1"), QStringLiteral("delegated")));
    class_setup::Request request;
    request.addTeacher = QStringLiteral("ivan");
    const QString report = class_setup::run(administrator, request);
    const ClassRoles roles = class_roles::forDatabase(QStringLiteral("delegated"));
    PgConnection teacher;
    teacher.open(server_->connInfo(roles.teacher(QStringLiteral("ivan")),
                                   passwordIn(report, roles.teacher(QStringLiteral("ivan"))),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("delegated")));
    QCOMPARE(teacher.exec(QStringLiteral("SELECT count(*) FROM zachet.sessions")).text(0, 0),
             QStringLiteral("0"));
    QCOMPARE(server_->scalar(QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = "
                                            "'sessions' AND schemaname = 'zachet'"),
                             QStringLiteral("delegated")),
             roles.owner);
}

QTEST_GUILESS_MAIN(TestClassSetup)
#include "tst_class_setup.moc"
