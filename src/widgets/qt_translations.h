// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own dialogs (print, open, save, font, colour) in Russian, from the Qt translations that
// the system has installed, when the system speaks Russian.

#include <QLocale>

namespace qt_translations {

// Installs Qt's Russian translation into the application when the locale is Russian and the
// translation is found; true when it was installed. Call it once, after the application is made.
bool install(const QLocale& locale = QLocale::system());

}  // namespace qt_translations
