// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/class_roles.h"

#include <algorithm>

#include "core/run_time_error.h"

namespace class_roles {

namespace {

bool isRoleCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

ClassRoles forDatabase(const QString& database) {
    QString prefix = database.toLower();
    for (QChar& c : prefix) {
        if (!isRoleCharacter(c)) {
            c = u'_';
        }
    }
    ClassRoles roles;
    roles.prefix = prefix;
    roles.owner = prefix + QStringLiteral("_owner");
    roles.teachers = prefix + QStringLiteral("_teachers");
    roles.student = prefix + QStringLiteral("_student");
    // The longest of the three; a teacher's name is checked on its own.
    if (roles.teachers.size() > kMaxNameBytes) {
        throw RunTimeError(QStringLiteral("Имя базы данных «%1» слишком длинное для имён ролей "
                                          "класса (%2_teachers длиннее %3 символов). Создайте "
                                          "базу с более коротким именем.")
                               .arg(database, prefix)
                               .arg(kMaxNameBytes));
    }
    return roles;
}

void checkTeacherName(const ClassRoles& roles, const QString& name) {
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isRoleCharacter)) {
        throw RunTimeError(QStringLiteral("Имя учителя «%1» не подходит: в нём могут быть только "
                                          "строчные латинские буквы, цифры и знак _.")
                               .arg(name));
    }
    if (const QString role = roles.teacher(name); role.size() > kMaxNameBytes) {
        throw RunTimeError(QStringLiteral("Имя учителя «%1» слишком длинное: роль %2 длиннее %3 "
                                          "символов.")
                               .arg(name, role)
                               .arg(kMaxNameBytes));
    }
}

}  // namespace class_roles
