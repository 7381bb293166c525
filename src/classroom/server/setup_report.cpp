// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/setup_report.h"

#include <QStringList>

namespace setup_report {

namespace {

QString pgpassField(QString field) {
    field.replace(u'\\', QStringLiteral("\\\\"));
    field.replace(u':', QStringLiteral("\\:"));
    return field;
}

QString retentionText(int days) {
    if (days == 0) {
        return QStringLiteral("Сеансы, которые учитель забрал, удаляются с сервера сразу.");
    }
    return QStringLiteral(
               "Сеансы, которые учитель забрал, хранятся на сервере ещё %1 дн., "
               "затем удаляются.")
        .arg(days);
}

}  // namespace

QString pgpassLine(const QString& host, const QString& port, const QString& database,
                   const QString& role, const QString& password) {
    const QStringList fields = {pgpassField(host), pgpassField(port), pgpassField(database),
                                pgpassField(role), pgpassField(password)};
    return fields.join(u':');
}

QString serviceEntry(const Facts& facts, const QString& serviceName, const QString& role) {
    QString entry = QStringLiteral(
                        "[%1]\nhost=%2\nport=%3\ndbname=%4\nuser=%5\n"
                        "sslmode=verify-full\n")
                        .arg(serviceName, facts.host, facts.port, facts.database, role);
    entry += facts.rootCertificate.isEmpty()
                 ? QStringLiteral("# sslrootcert: по умолчанию ~/.postgresql/root.crt\n")
                 : QStringLiteral("sslrootcert=%1\n").arg(facts.rootCertificate);
    entry += QStringLiteral(
        "# Для нескольких кабинетов в одной базе: свой кабинет у каждого\n"
        "# options=-c zachet.room=НАЗВАНИЕ\n");
    return entry;
}

QString text(const Facts& facts) {
    const ClassRoles& roles = facts.roles;
    QString report =
        QStringLiteral(
            "База данных класса %1 на сервере %2:%3.\n%4\n%5\n"
            "Роли: %6 (владелец схемы), %7 (учителя), %8 (компьютеры учеников).\n")
            .arg(facts.database, facts.host, facts.port, facts.schemaState,
                 retentionText(facts.retentionDays), roles.owner, roles.teachers, roles.student);
    for (const NewLogin& login : facts.logins) {
        report += QStringLiteral(
                      "\n%1 %2. Пароль показан только здесь; строка для файла "
                      "~/.pgpass (права 0600) на компьютерах этой роли:\n%3\n")
                      .arg(login.replaced ? QStringLiteral("Роли") : QStringLiteral("Роль"),
                           login.replaced ? QStringLiteral("%1 задан новый пароль").arg(login.role)
                                          : QStringLiteral("%1 создана").arg(login.role),
                           pgpassLine(facts.host, facts.port, facts.database, login.role,
                                      login.password));
    }
    report += QStringLiteral(
                  "\nЗапись для pg_service.conf компьютеров учеников (файл "
                  "~/.pg_service.conf пользователя или "
                  "/etc/postgresql-common/pg_service.conf для всех); программа "
                  "запускается так: zachet --class service=zachet-%1-student\n")
                  .arg(roles.prefix);
    report +=
        serviceEntry(facts, QStringLiteral("zachet-%1-student").arg(roles.prefix), roles.student);
    if (!facts.teacherName.isEmpty()) {
        const QString service =
            QStringLiteral("zachet-%1-teacher-%2").arg(roles.prefix, facts.teacherName);
        report += QStringLiteral(
                      "\nЗапись для pg_service.conf компьютера учителя %1; адрес "
                      "класса в программе: service=%2\n")
                      .arg(facts.teacherName, service);
        report += serviceEntry(facts, service, roles.teacher(facts.teacherName));
    }
    report += QStringLiteral(
                  "\nКорневой сертификат: на каждый компьютер положите сертификат центра "
                  "сертификации, которым подписан сертификат сервера (не сам сертификат из "
                  "ssl_cert_file сервера, а корневой в его цепочке), %1. Имя сервера в "
                  "сертификате должно совпадать с host=%2 "
                  "(иначе укажите --server-host). В закрытой сети без шифрования вместо "
                  "sslmode=verify-full можно указать sslmode=disable.\n")
                  .arg(facts.rootCertificate.isEmpty()
                           ? QStringLiteral("в файл ~/.postgresql/root.crt пользователя, который "
                                            "запускает программу (там его ищет libpq)")
                           : QStringLiteral("в файл %1").arg(facts.rootCertificate),
                       facts.host);
    return report;
}

}  // namespace setup_report
