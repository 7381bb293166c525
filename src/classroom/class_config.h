// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class configuration: zachet/class.conf, an INI file with the keys folder= (the class
// folder, or the class server's address such as service=school1-student) and outbox= (where
// stations keep their outbox). The school's administrator sets it
// system-wide (in $XDG_CONFIG_DIRS, /etc/xdg by default), which wins over the user's own (in
// $XDG_CONFIG_HOME, ~/.config).

#include <QString>

namespace class_config {

inline const QString kConfigFile = QStringLiteral("zachet/class.conf");

// The class folder or server the configuration names, system-wide first; empty when none does.
QString classFolder();
// The station outbox folder the configuration names, system-wide first; empty when none does.
QString outboxFolder();
// Stores the class folder or server in the user's configuration, for the next start. A
// configuration that cannot be written is left as it is: the next start asks again.
void rememberClassFolder(const QString& folder);

}  // namespace class_config
