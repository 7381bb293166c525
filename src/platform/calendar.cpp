/*
 * Takes the date format and decimal separator from the system locale, with '.' standing in for an
 * empty separator.
 */
#include "platform/calendar.h"

#include <QDate>
#include <QLocale>

QString SystemCalendar::todayShortDate() const {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QChar SystemCalendar::decimalSeparator() const {
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}
