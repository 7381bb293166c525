// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Today's date and the decimal separator, as the system's regional settings give them.

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

class Calendar {
public:
    virtual ~Calendar() = default;
    virtual QDate today() const = 0;
    // Today in the short date format with the year in four digits.
    virtual QString todayShortDate() const = 0;
    virtual QChar decimalSeparator() const = 0;
    // Whether the short date puts the month before the day (as 9/1/2026 does), by which the
    // journal's older dates with slashes are read.
    virtual bool monthBeforeDay() const { return false; }
};

class SystemCalendar : public Calendar {
public:
    explicit SystemCalendar(QLocale locale = QLocale::system());
    QDate today() const override;
    QString todayShortDate() const override;
    QChar decimalSeparator() const override;
    bool monthBeforeDay() const override;

private:
    QLocale locale_;
    QString shortDateFormat_;
};

namespace calendar_format {

// The date format with every year shorter than four digits ("yy") written in four: M/d/yy gives
// M/d/yyyy, dd.MM.yyyy stays; quoted text is left as it is.
QString withFourDigitYear(const QString& format);

// Whether the format's first day or month field is the month.
bool monthBeforeDay(const QString& format);

}  // namespace calendar_format
