// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of a class database's roles. They carry the database's name, so that on a server
// with several schools' databases each school's roles are its own: D_owner owns the schema,
// D_teachers is the teachers' group, D_teacher_NAME a teacher's login, D_student the stations'
// login. D is the database's name in lower case with every character outside a-z, 0-9 and _
// made _; a name never needs quoting and fits PostgreSQL's 63 bytes.

#include <QString>

struct ClassRoles {
    QString prefix;  // D
    QString owner;
    QString teachers;
    QString student;

    QString teacher(const QString& name) const {
        return prefix + QStringLiteral("_teacher_") + name;
    }
};

namespace class_roles {

inline constexpr int kMaxNameBytes = 63;

// Throws a RunTimeError naming the database when its role names would be too long.
ClassRoles forDatabase(const QString& database);

// Throws a RunTimeError unless name is a teacher's name of a-z, 0-9 and _ whose role name
// fits.
void checkTeacherName(const ClassRoles& roles, const QString& name);

}  // namespace class_roles
