// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements of an SQL script of the program's own (the schema and its rights), one by one,
// since a statement with parameters or a deadline goes to the server alone.

#include <QString>
#include <QStringList>

namespace sql_script {

// The statements of script, split at the semicolons outside quotes, dollar quotes and
// comments; empty statements and comments alone are left out.
QStringList statements(const QString& script);

}  // namespace sql_script
