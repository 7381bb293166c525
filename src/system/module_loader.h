// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the program's own shared modules (the tone, printing, password hashing) and resolves
// their entry points at first use, so that the libraries behind them are not loaded at start-up.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace module_loader {

// The variable that, when set, names the only folder searched for modules (the tests use it to
// take a module away; the manual page documents it).
inline const char* const kFolderVariable = "ZACHET_MODULE_DIR";

// The folders searched in order: ZACHET_MODULE_DIR alone when it is set; otherwise ../lib/zachet
// beside the running binary, which the build tree lays out as an installation does.
QStringList folders();

struct Entry {
    QFunctionPointer function = nullptr;  // null when the module or its entry point was not found
    QString error;                        // why, for the message that tells the teacher
};

// Loads the module (its base name, e.g. "zachet_tone") from the first folder that has it and
// resolves the named entry point. A loaded module stays loaded for the rest of the run.
Entry resolve(const QString& module, const char* symbol);

// The module's file name as the teacher would look for it.
QString fileName(const QString& module);

}  // namespace module_loader
