// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/class_setup.h"

#include <QFile>
#include <QSysInfo>
#include <cstdio>
#include <optional>

#include "classroom/server/class_roles.h"
#include "classroom/server/pg_connection.h"
#include "classroom/server/role_password.h"
#include "classroom/server/server_schema.h"
#include "classroom/server/setup_report.h"
#include "classroom/server/sql_script.h"

// The schema's scripts are a resource of this static library, registered before first use.
static void registerSchemaScripts() {
    Q_INIT_RESOURCE(server_schema);
}

namespace class_setup {

namespace {

QString scriptText(const QString& name) {
    registerSchemaScripts();
    QFile file(QStringLiteral(":/classroom/server/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RunTimeError(QStringLiteral("В программе нет сценария схемы %1.").arg(name));
    }
    return QString::fromUtf8(file.readAll());
}

QString quoted(const QString& roleName) {
    return u'"' + roleName + u'"';  // a role name of a-z, 0-9 and _ only
}

// The script with the database's names in place; the database's own name was quoted by the
// server.
QString withNames(QString script, const ClassRoles& roles, const QString& quotedDatabase) {
    script.replace(QStringLiteral("@database@"), quotedDatabase);
    script.replace(QStringLiteral("@owner@"), quoted(roles.owner));
    script.replace(QStringLiteral("@teachers@"), quoted(roles.teachers));
    script.replace(QStringLiteral("@student@"), quoted(roles.student));
    return script;
}

void runScript(PgConnection& connection, const QString& script) {
    for (const QString& statement : sql_script::statements(script)) {
        connection.exec(statement);
    }
}

// The mark on every role the set-up makes: a role of the same name that lacks it belongs to
// someone else (or to another database whose name gives the same role names) and is not used.
QString roleMark(const QString& database) {
    return QStringLiteral("zachet: роль класса базы данных %1").arg(database);
}

enum class RoleState { Missing, Ours };

RoleState roleState(PgConnection& connection, const QString& role, const QString& database) {
    const PgResult found = connection.exec(
        QStringLiteral("SELECT coalesce(shobj_description(oid, 'pg_authid'), '') FROM pg_roles "
                       "WHERE rolname = $1"),
        {role});
    if (found.rows() == 0) {
        return RoleState::Missing;
    }
    if (found.text(0, 0) != roleMark(database)) {
        throw RunTimeError(QStringLiteral("Роль %1 уже есть на сервере, но создана не для "
                                          "класса в базе данных %2 (её комментарий: «%3»). "
                                          "Переименуйте базу данных или эту роль.")
                               .arg(role, database, found.text(0, 0)));
    }
    return RoleState::Ours;
}

void markRole(PgConnection& connection, const QString& role, const QString& database) {
    const PgResult statement = connection.exec(
        QStringLiteral("SELECT format('COMMENT ON ROLE %I IS %L', $1::text, $2::text)"),
        {role, roleMark(database)});
    connection.exec(statement.text(0, 0));
}

// Makes a role without a login, when it is missing.
void ensureGroupRole(PgConnection& connection, const QString& role, const QString& database) {
    if (roleState(connection, role, database) == RoleState::Missing) {
        connection.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoted(role)));
        markRole(connection, role, database);
    }
}

// A login role with a new password, in group when one is given; an existing role of ours is
// given the new password.
setup_report::NewLogin makeLogin(PgConnection& connection, const QString& role,
                                 const QString& group, const QString& database) {
    setup_report::NewLogin login{role, role_password::generate(), false};
    const QString hash = role_password::scramHash(role, login.password);
    if (roleState(connection, role, database) == RoleState::Missing) {
        connection.exec(
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoted(role), hash));
        markRole(connection, role, database);
    } else {
        connection.exec(
            QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(quoted(role), hash));
        login.replaced = true;
    }
    const bool joins =
        !group.isEmpty() &&
        !connection.exec(QStringLiteral("SELECT pg_has_role($1, $2, 'MEMBER')"), {role, group})
             .boolean(0, 0);
    if (joins) {
        connection.exec(QStringLiteral("GRANT %1 TO %2").arg(quoted(group), quoted(role)));
    }
    return login;
}

// The host the computers reach: as asked, else the one the administrator connected to, or
// this computer's name for a socket or the loopback.
QString stationsHost(const Request& request, const PgConnection& connection) {
    if (!request.serverHost.isEmpty()) {
        return request.serverHost;
    }
    const QString name = connection.serverName();
    const QString host = name.left(name.lastIndexOf(u':'));
    return pg_connection::isLocalHost(host) ? QSysInfo::machineHostName() : host;
}

// Creates the schema when it is missing and brings it to the version of steps, under the
// owner's role; says what it did. A schema that needs a newer program is refused, one newer
// than steps but still served by this program left as it is.
QString bringSchemaUp(PgConnection& connection, const ClassRoles& roles, const QString& database,
                      const QString& quotedDatabase, const QStringList& steps) {
    const PgResult schema = connection.exec(QStringLiteral(
        "SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'zachet'"));
    if (schema.rows() == 0) {
        connection.exec(
            QStringLiteral("CREATE SCHEMA zachet AUTHORIZATION %1").arg(quoted(roles.owner)));
    } else if (schema.text(0, 0) != roles.owner) {
        throw RunTimeError(QStringLiteral("Схема zachet в базе данных %1 принадлежит роли %2, "
                                          "а не %3: она сделана не этой установкой класса.")
                               .arg(database, schema.text(0, 0), roles.owner));
    }

    int version = 0;
    const bool versionKept =
        connection.exec(QStringLiteral("SELECT to_regclass('zachet.schema_info') IS NOT NULL"))
            .boolean(0, 0);
    const std::optional<PgResult> recorded =
        versionKept ? std::optional(connection.exec(
                          QStringLiteral("SELECT version, oldest_program FROM zachet.schema_info")))
                    : std::nullopt;
    if (recorded && recorded->rows() > 0) {
        version = recorded->integer(0, 0);
        if (server_schema::isOlder(server_schema::programVersion(), recorded->text(0, 1))) {
            throw RunTimeError(server_schema::newerProgramNeeded(recorded->text(0, 1)));
        }
    }
    const auto target = static_cast<int>(steps.size());
    if (version > target) {
        return QStringLiteral(
                   "Схема zachet версии %1 новее этой программы (она знает версию "
                   "%2) и оставлена как есть.")
            .arg(version)
            .arg(target);
    }

    if (target == 0) {
        return QStringLiteral("Схема zachet создана пустой.");
    }
    connection.exec(QStringLiteral("SET LOCAL ROLE %1").arg(quoted(roles.owner)));
    for (int step = version; step < target; ++step) {
        runScript(connection, withNames(steps[step], roles, quotedDatabase));
    }
    connection.exec(QStringLiteral("DELETE FROM zachet.schema_info"));
    connection.exec(QStringLiteral("INSERT INTO zachet.schema_info (version, oldest_program) "
                                   "VALUES ($1, $2)"),
                    {target, server_schema::kOldestProgram});
    connection.exec(QStringLiteral("RESET ROLE"));
    runScript(connection,
              withNames(scriptText(QStringLiteral("schema_rights.sql")), roles, quotedDatabase));
    if (version == target) {
        return QStringLiteral("Схема zachet версии %1 уже была; права ролей заданы заново.")
            .arg(target);
    }
    if (version == 0) {
        return QStringLiteral("Схема zachet версии %1 создана.").arg(target);
    }
    return QStringLiteral("Схема zachet обновлена с версии %1 до версии %2.")
        .arg(version)
        .arg(target);
}

QString setUp(PgConnection& connection, const Request& request, const QStringList& steps) {
    const PgResult names = connection.exec(QStringLiteral(
        "SELECT current_database(), quote_ident(current_database()), current_setting('port'), "
        "(SELECT rolsuper FROM pg_roles WHERE rolname = current_user)"));
    setup_report::Facts facts;
    facts.database = names.text(0, 0);
    const QString quotedDatabase = names.text(0, 1);
    facts.port = names.text(0, 2);
    const bool superuser = names.boolean(0, 3);
    facts.roles = class_roles::forDatabase(facts.database);
    const ClassRoles& roles = facts.roles;
    if (!request.addTeacher.isEmpty()) {
        class_roles::checkTeacherName(roles, request.addTeacher);
        facts.teacherName = request.addTeacher;
    }
    facts.host = stationsHost(request, connection);
    facts.rootCertificate = request.rootCertificate;

    // One set-up at a time on a server: the roles are the whole server's.
    connection.exec(
        QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zachet class set-up'))"));
    ensureGroupRole(connection, roles.owner, facts.database);
    ensureGroupRole(connection, roles.teachers, facts.database);
    if (!superuser) {
        // An administrator with CREATEROLE acts as the owner to make the owner's objects.
        connection.exec(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(quoted(roles.owner)));
    }
    if (roleState(connection, roles.student, facts.database) == RoleState::Missing) {
        facts.logins.push_back(makeLogin(connection, roles.student, QString(), facts.database));
    }
    facts.schemaState = bringSchemaUp(connection, roles, facts.database, quotedDatabase, steps);

    // A schema cut short before its first step has no settings yet.
    if (connection.exec(QStringLiteral("SELECT to_regclass('zachet.settings') IS NOT NULL"))
            .boolean(0, 0)) {
        connection.exec(QStringLiteral("SET LOCAL ROLE %1").arg(quoted(roles.owner)));
        if (request.retentionDays) {
            connection.exec(QStringLiteral("UPDATE zachet.settings SET retention_days = $1"),
                            {*request.retentionDays});
        }
        facts.retentionDays =
            connection.exec(QStringLiteral("SELECT retention_days FROM zachet.settings"))
                .integer(0, 0);
        connection.exec(QStringLiteral("RESET ROLE"));
    }
    if (!request.addTeacher.isEmpty()) {
        facts.logins.push_back(makeLogin(connection, roles.teacher(request.addTeacher),
                                         roles.teachers, facts.database));
    }
    return setup_report::text(facts);
}

}  // namespace

QStringList schemaSteps() {
    return {scriptText(QStringLiteral("schema.sql"))};
}

QString run(PgConnection& connection, const Request& request, const QStringList& steps) {
    if (request.retentionDays &&
        (*request.retentionDays < 0 || *request.retentionDays > kMaxRetentionDays)) {
        throw RunTimeError(
            QStringLiteral("Срок хранения сеансов — от 0 до %1 дней.").arg(kMaxRetentionDays));
    }
    connection.exec(QStringLiteral("BEGIN"));
    try {
        const QString report = setUp(connection, request, steps);
        connection.exec(QStringLiteral("COMMIT"));
        return report;
    } catch (...) {
        if (connection.isOpen()) {
            try {
                connection.exec(QStringLiteral("ROLLBACK"));
            } catch (const RunTimeError&) {
                connection.close();  // the server ends the transaction with the connection
            }
        }
        throw;
    }
}

int runCommand(const Request& request) {
    try {
        PgConnection connection;
        connection.open(request.database);
        const QString report = run(connection, request);
        std::fputs(report.toLocal8Bit().constData(), stdout);
        return 0;
    } catch (const RunTimeError& error) {
        std::fputs((QStringLiteral("Класс не установлен: ") + error.message() + u'\n')
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return 1;
    }
}

}  // namespace class_setup
