// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New passwords for the class's login roles, and the form in which the server is given them.

#include <QString>

namespace role_password {

inline constexpr int kLength = 24;

// kLength letters and digits from the system's random source: a .pgpass line and a
// connection string take them as they are.
QString generate();

// The password as the server stores it (SCRAM-SHA-256, made here by libpq), so that the
// password itself never travels or lands in a server log. Throws a RunTimeError when libpq
// cannot make it.
QString scramHash(const QString& role, const QString& password);

}  // namespace role_password
