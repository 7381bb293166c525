// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/calendar.h"

#include <QDate>
#include <utility>

namespace calendar_format {

namespace {

// Calls visit(letter, count) for each run of one format letter outside quotes.
template <typename Visit>
void forEachField(const QString& format, Visit&& visit) {
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (!quoted && end < format.size() && format[end] == c) {
            ++end;
        }
        if (!quoted && !visit(c, i, end - i)) {
            return;
        }
        i = end;
    }
}

}  // namespace

QString withFourDigitYear(const QString& format) {
    QString result;
    qsizetype copied = 0;
    forEachField(format, [&](QChar letter, qsizetype at, qsizetype count) {
        if (letter == u'y' && count < 4) {
            result += format.mid(copied, at - copied) + QStringLiteral("yyyy");
            copied = at + count;
        }
        return true;
    });
    return result + format.mid(copied);
}

bool monthBeforeDay(const QString& format) {
    bool month = false;
    forEachField(format, [&](QChar letter, qsizetype, qsizetype) {
        if (letter == u'M' || letter == u'd') {
            month = letter == u'M';
            return false;
        }
        return true;
    });
    return month;
}

}  // namespace calendar_format

SystemCalendar::SystemCalendar(QLocale locale)
    : locale_(std::move(locale)),
      shortDateFormat_(
          calendar_format::withFourDigitYear(locale_.dateFormat(QLocale::ShortFormat))) {}

QDate SystemCalendar::today() const {
    return QDate::currentDate();
}

QString SystemCalendar::todayShortDate() const {
    return locale_.toString(today(), shortDateFormat_);
}

QChar SystemCalendar::decimalSeparator() const {
    const QString separator = locale_.decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

bool SystemCalendar::monthBeforeDay() const {
    return calendar_format::monthBeforeDay(shortDateFormat_);
}
