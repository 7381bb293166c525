// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zachet --class-setup: the server's administrator makes a database a class's home. In one
// transaction it creates or upgrades the schema zachet, the database's roles and their rights,
// and, when asked, a teacher's login; it reports the new passwords once, as .pgpass lines,
// and the pg_service.conf entries the computers need.

#include <QString>
#include <QStringList>
#include <optional>

class PgConnection;

namespace class_setup {

struct Request {
    QString database;    // a libpq connection string; empty: the PG* environment and defaults
    QString addTeacher;  // a teacher's login to make, or empty
    std::optional<int> retentionDays;  // how long taken sessions stay; unset: as it is
    QString serverHost;                // the host the computers reach; empty: as connected
    QString rootCertificate;           // where the computers keep the server's root certificate
};

// The longest retention the set-up takes, in days.
inline constexpr int kMaxRetentionDays = 36500;

// The scripts that make schema version k + 1 from version k; the first makes version 1 from
// an empty schema.
QStringList schemaSteps();

// Sets the class up on the administrator's connection in one transaction: nothing of it stays
// when any part fails. Returns the report for the administrator; throws a RunTimeError saying
// what failed. steps are the schema's steps (a shorter list makes an older schema).
QString run(PgConnection& connection, const Request& request,
            const QStringList& steps = schemaSteps());

// Connects as request.database says and runs the set-up: the report goes to standard output,
// an error to standard error. Returns the exit code: 0 when done.
int runCommand(const Request& request);

}  // namespace class_setup
