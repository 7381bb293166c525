// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the settings dialog's entries: question count, grade ranges and the bound
// passed from grade to grade.

#include <QtTest>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "settings/settings_check.h"

namespace {

QStringList fieldsOf(const TestSettingsRecord& record) {
    return {cp1251::decode(record.questionCount), cp1251::decode(record.grade5Range),
            cp1251::decode(record.grade4Range), cp1251::decode(record.grade3Range),
            cp1251::decode(record.grade2Range)};
}

// What the current settings held before the OK; a conversion error leaves later fields so.
const TestSettingsRecord kBefore{"9", "old5", "old4", "old3", "old2"};

}  // namespace

class SettingsCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
};

void SettingsCheckTest::entries_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("error");

    const QString noError;
    QTest::addRow("blanks around the hyphen")
        << 20 << QStringList{"20", "18 - 20", "14-17", "10-13", "0-9"} << true
        << QStringList{"20", "18-20", "14-17", "10-13", "0-9"} << noError;
    QTest::addRow("larger number first")
        << 20 << QStringList{"20", "20-18", "17-14", "13-10", "9-0"} << true
        << QStringList{"20", "18-20", "14-17", "10-13", "0-9"} << noError;
    QTest::addRow("letters dropped")
        << 20 << QStringList{"2 0", "1a8-2b0", "14-17", "10-13", "0-9"} << true
        << QStringList{"20", "18-20", "14-17", "10-13", "0-9"} << noError;
    QTest::addRow("single-number ranges and gaps")
        << 10 << QStringList{"10", "10-10", "7-8", "5-5", "1-3"} << true
        << QStringList{"10", "10-10", "7-8", "5-5", "1-3"} << noError;
    QTest::addRow("leading zeros kept")
        << 10 << QStringList{"010", "10-10", "8-9", "05-07", "0-4"} << true
        << QStringList{"010", "10-10", "8-9", "05-07", "0-4"} << noError;
    QTest::addRow("30 of 40") << 40 << QStringList{"30", "25-30", "20-24", "10-19", "0-9"} << true
                              << QStringList{"30", "25-30", "20-24", "10-19", "0-9"} << noError;
    // The bound becomes the low end of a rejected range too.
    QTest::addRow("31 of 40") << 40 << QStringList{"31", "25-30", "20-24", "10-19", "0-9"} << false
                              << QStringList{"0", "", "20-24", "10-19", "0-9"} << noError;
    QTest::addRow("more than the bank")
        << 10 << QStringList{"12", "9-10", "6-8", "4-5", "0-3"} << false
        << QStringList{"0", "", "6-8", "4-5", "0-3"} << noError;
    QTest::addRow("count not typed") << 10 << QStringList{"", "9-10", "6-8", "4-5", "0-3"} << false
                                     << QStringList{"0", "", "6-8", "4-5", "0-3"} << noError;
    QTest::addRow("5 up to the count")
        << 20 << QStringList{"20", "20-20", "15-19", "10-14", "0-9"} << true
        << QStringList{"20", "20-20", "15-19", "10-14", "0-9"} << noError;
    QTest::addRow("5 beyond the count")
        << 20 << QStringList{"20", "19-21", "15-18", "10-14", "0-9"} << false
        << QStringList{"20", "", "15-18", "10-14", "0-9"} << noError;
    QTest::addRow("4 reaching the low end of 5")
        << 20 << QStringList{"20", "15-19", "19-14", "10-13", "0-9"} << false
        << QStringList{"20", "15-19", "", "10-13", "0-9"} << noError;
    QTest::addRow("4 below 5, reversed")
        << 20 << QStringList{"20", "15-19", "14-10", "5-9", "0-4"} << true
        << QStringList{"20", "15-19", "10-14", "5-9", "0-4"} << noError;
    // An empty field leaves the bound, so the next range is checked against the one above.
    QTest::addRow("grade field not typed")
        << 20 << QStringList{"20", "15-20", "10-14", "", "0-9"} << false
        << QStringList{"20", "15-20", "10-14", "", "0-9"} << noError;

    QTest::addRow("count without digits")
        << 20 << QStringList{"abc", "15-20", "10-14", "5-9", "0-4"} << false
        << QStringList{"9", "old5", "old4", "old3", "old2"}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("count of blanks") << 20 << QStringList{"  ", "15-20", "10-14", "5-9", "0-4"}
                                     << false << QStringList{"9", "old5", "old4", "old3", "old2"}
                                     << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("count beyond the integer range")
        << 20 << QStringList{"99999999999", "15-20", "10-14", "5-9", "0-4"} << false
        << QStringList{"9", "old5", "old4", "old3", "old2"}
        << QStringLiteral("'99999999999' is not a valid integer value");
    QTest::addRow("grade field of blanks")
        << 20 << QStringList{"20", "   ", "10-14", "5-9", "0-4"} << false
        << QStringList{"20", "old5", "old4", "old3", "old2"}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("number alone") << 20 << QStringList{"20", "7", "10-14", "5-9", "0-4"} << false
                                  << QStringList{"20", "old5", "old4", "old3", "old2"}
                                  << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("nothing after the hyphen")
        << 20 << QStringList{"20", "15-20", "18-", "5-9", "0-4"} << false
        << QStringList{"20", "15-20", "old4", "old3", "old2"}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("nothing before the hyphen")
        << 20 << QStringList{"20", "15-20", "10-14", "-20", "0-4"} << false
        << QStringList{"20", "15-20", "10-14", "old3", "old2"}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("second hyphen") << 20 << QStringList{"20", "15-20", "10-14", "5-9", "1-2-3"}
                                   << false << QStringList{"20", "15-20", "10-14", "5-9", "old2"}
                                   << QStringLiteral("'2-3' is not a valid integer value");
    // A doubled hyphen would otherwise store a negative, unreadable range such as -3-1.
    QTest::addRow("doubled hyphen") << 20 << QStringList{"20", "15-20", "10-14", "5-9", "1--3"}
                                    << false << QStringList{"20", "15-20", "10-14", "5-9", "old2"}
                                    << QStringLiteral("'-3' is not a valid integer value");
}

void SettingsCheckTest::entries() {
    QFETCH(int, bank);
    QFETCH(QStringList, typed);
    QFETCH(bool, accepted);
    QFETCH(QStringList, checked);
    QFETCH(QString, error);

    const settings_check::SettingsEntries entries{
        cp1251::encode(typed[0]), cp1251::encode(typed[1]), cp1251::encode(typed[2]),
        cp1251::encode(typed[3]), cp1251::encode(typed[4])};
    TestSettingsRecord current = kBefore;
    QString thrown;
    bool result = false;
    try {
        result = settings_check::checkEntries(entries, bank, current);
    } catch (const RunTimeError& e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(result, accepted);
    QCOMPARE(fieldsOf(current), checked);
}

QTEST_GUILESS_MAIN(SettingsCheckTest)
#include "tst_settings_check.moc"
