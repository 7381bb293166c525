// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/calendar.h"

#include <QDate>
#include <QLocale>

QDate SystemCalendar::today() const {
    return QDate::currentDate();
}

QString SystemCalendar::todayShortDate() const {
    return QLocale::system().toString(today(), QLocale::ShortFormat);
}

QChar SystemCalendar::decimalSeparator() const {
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}
