// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a class is: a folder, or a PostgreSQL server named as PostgreSQL's own tools name one
// (a URI "postgresql://..." or "postgres://...", or a key/value string such as
// "service=school1-student"). The station and the class window take either and choose the
// transport by the address alone.

#include <QString>
#include <memory>

class ClassTransport;

namespace class_address {

enum class Role { Teacher, Station };

bool isServer(const QString& address);

// The transport for the address; nothing is connected or read until its first call.
std::shared_ptr<ClassTransport> openTransport(const QString& address, Role role);

// The address as it may be shown: a server's without its password.
QString displayForm(const QString& address);

}  // namespace class_address
