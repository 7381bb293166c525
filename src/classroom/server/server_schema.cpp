// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/server_schema.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "classroom/server/pg_connection.h"

namespace server_schema {

QString programVersion() {
    return QStringLiteral(ZACHET_VERSION);
}

bool isOlder(const QString& a, const QString& b) {
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int x = i < left.size() ? left[i].toInt() : 0;
        const int y = i < right.size() ? right[i].toInt() : 0;
        if (x != y) {
            return x < y;
        }
    }
    return false;
}

QString newerProgramNeeded(const QString& oldestProgram) {
    return QStringLiteral("Схема базы данных класса требует более новой версии программы: %1.")
        .arg(oldestProgram);
}

Info check(PgConnection& connection) {
    std::optional<PgResult> result;
    try {
        result = connection.exec(
            QStringLiteral("SELECT version, oldest_program FROM zachet.schema_version()"));
    } catch (const ServerError& error) {
        // No schema zachet, or one made before the version was recorded.
        if (error.sqlState() != QStringLiteral("3F000") &&
            error.sqlState() != QStringLiteral("42883")) {
            throw;
        }
    }
    if (!result || result->rows() != 1) {
        throw RunTimeError(QStringLiteral("На сервере класса %1 нет схемы класса: её создаёт "
                                          "администратор сервера командой zachet --class-setup.")
                               .arg(connection.serverName()));
    }
    Info info;
    info.version = result->integer(0, 0);
    info.oldestProgram = result->text(0, 1);
    if (isOlder(programVersion(), info.oldestProgram)) {
        throw RunTimeError(newerProgramNeeded(info.oldestProgram));
    }
    return info;
}

}  // namespace server_schema
