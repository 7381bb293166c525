// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What --class-setup tells the administrator: the schema's state, the roles, each new
// password once as a .pgpass line, the pg_service.conf entries and the root certificate.

#include <QString>
#include <vector>

#include "classroom/server/class_roles.h"

namespace setup_report {

struct NewLogin {
    QString role;
    QString password;
    bool replaced = false;  // an existing role was given a new password
};

struct Facts {
    QString database;
    QString host;  // as the computers reach the server
    QString port;
    ClassRoles roles;
    QString schemaState;  // one sentence on what the set-up did to the schema
    int retentionDays = 0;
    QString teacherName;  // the teacher asked for, or empty
    std::vector<NewLogin> logins;
    QString rootCertificate;  // as given, or empty for libpq's default
};

// A .pgpass line; ':' and '\' in a field are escaped as .pgpass reads them.
QString pgpassLine(const QString& host, const QString& port, const QString& database,
                   const QString& role, const QString& password);

// A pg_service.conf entry [zachet-D-student] or [zachet-D-teacher-NAME] for role.
QString serviceEntry(const Facts& facts, const QString& serviceName, const QString& role);

QString text(const Facts& facts);

}  // namespace setup_report
