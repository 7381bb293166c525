// SPDX-License-Identifier: GPL-3.0-or-later
// Today's short date with a four-digit year under any locale, and the order of day and month.

#include <QtTest>

#include "system/calendar.h"

class CalendarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortDateHasAFourDigitYear_data();
    void shortDateHasAFourDigitYear();
    void formatsGetFourDigitYears_data();
    void formatsGetFourDigitYears();
};

void CalendarTest::shortDateHasAFourDigitYear_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<QChar>("decimal");
    QTest::addRow("Russian") << "ru_RU" << "dd.MM.yyyy" << false << QChar(u',');
    QTest::addRow("American") << "en_US" << "M/d/yyyy" << true << QChar(u'.');
    QTest::addRow("British") << "en_GB" << "dd/MM/yyyy" << false << QChar(u'.');
    QTest::addRow("German") << "de_DE" << "dd.MM.yyyy" << false << QChar(u',');
}

void CalendarTest::shortDateHasAFourDigitYear() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(bool, monthFirst);
    QFETCH(QChar, decimal);
    const SystemCalendar calendar{QLocale(locale)};
    // Read either side of the call, so that a midnight between them cannot fail the test.
    const QDate before = calendar.today();
    const QString date = calendar.todayShortDate();
    const QDate after = calendar.today();
    QVERIFY2(date == before.toString(format) || date == after.toString(format), qPrintable(date));
    QCOMPARE(calendar.monthBeforeDay(), monthFirst);
    QCOMPARE(calendar.decimalSeparator(), decimal);
}

void CalendarTest::formatsGetFourDigitYears_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("monthFirst");
    QTest::addRow("M/d/yy") << "M/d/yy" << "M/d/yyyy" << true;
    QTest::addRow("dd.MM.yyyy") << "dd.MM.yyyy" << "dd.MM.yyyy" << false;
    QTest::addRow("yy. M. d.") << "yy. M. d." << "yyyy. M. d." << true;
    QTest::addRow("quoted y") << "d 'y' MM yy" << "d 'y' MM yyyy" << false;
    QTest::addRow("quoted quote") << "d''MM''yy" << "d''MM''yyyy" << false;
    QTest::addRow("no year") << "d/M" << "d/M" << false;
}

void CalendarTest::formatsGetFourDigitYears() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QFETCH(bool, monthFirst);
    QCOMPARE(calendar_format::withFourDigitYear(format), expected);
    QCOMPARE(calendar_format::monthBeforeDay(format), monthFirst);
}

QTEST_GUILESS_MAIN(CalendarTest)
#include "tst_calendar.moc"
