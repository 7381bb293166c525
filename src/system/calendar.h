// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Today's date and the decimal separator, as the system's regional settings give them.

#include <QChar>
#include <QDate>
#include <QString>

class Calendar {
public:
    virtual ~Calendar() = default;
    virtual QDate today() const = 0;
    virtual QString todayShortDate() const = 0;
    virtual QChar decimalSeparator() const = 0;
};

class SystemCalendar : public Calendar {
public:
    QDate today() const override;
    QString todayShortDate() const override;
    QChar decimalSeparator() const override;
};
