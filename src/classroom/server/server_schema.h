// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which schema of a class database this program works with: the schema records its version
// and the oldest program version it serves, and a program refuses only a schema that needs a
// newer program than itself.

#include <QString>

class PgConnection;

namespace server_schema {

// The schema version this program makes and upgrades to.
inline constexpr int kSchemaVersion = 1;
// The oldest program that works with a schema of kSchemaVersion.
inline const QString kOldestProgram = QStringLiteral("1.0");

// This program's version, as a schema's oldest program names one.
QString programVersion();

// Whether version a (dotted numbers, "1.10") comes before version b.
bool isOlder(const QString& a, const QString& b);

// The refusal of a schema whose oldest program is newer than this one.
QString newerProgramNeeded(const QString& oldestProgram);

struct Info {
    int version = 0;
    QString oldestProgram;
};

// Reads the class schema's version on the connection (any of the class's roles may). Throws a
// RunTimeError when the database has no class schema or the schema needs a newer program, and
// the ServerError of a lost server.
Info check(PgConnection& connection);

}  // namespace server_schema
