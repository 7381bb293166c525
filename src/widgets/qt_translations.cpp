// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qt_translations {

bool install(const QLocale& locale) {
    if (locale.language() != QLocale::Russian) {
        return false;
    }
    // The application object owns the translator, which must outlive this call; after a failed
    // load it is deleted here.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace qt_translations
