// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the settings dialog's entries: question count, grade ranges and the bound
// passed from grade to grade.

#include <QtTest>

#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "settings/settings_check.h"

namespace {

// The order here, count first and then grades 5 to 2, must match the typed and checked lists of
// the data table, because entries() compares the whole list by position.
QStringList fieldsOf(const TestSettingsRecord& record) {
    return {cp1251::decode(record.questionCount), cp1251::decode(record.grade5Range),
            cp1251::decode(record.grade4Range), cp1251::decode(record.grade3Range),
            cp1251::decode(record.grade2Range)};
}

// What the current settings held before the OK; a conversion error leaves later fields so.
const TestSettingsRecord kBefore{"9", "old5", "old4", "old3", "old2"};

}  // namespace

// Qt Test pairs entries() with entries_data() by name and runs it once per row. The class is
// declared in a .cpp file, so its moc output has to be included at the end.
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
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("18 - 20"), QStringLiteral("14-17"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << true
        << QStringList{QStringLiteral("20"), QStringLiteral("18-20"), QStringLiteral("14-17"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("larger number first")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("20-18"), QStringLiteral("17-14"),
                       QStringLiteral("13-10"), QStringLiteral("9-0")}
        << true
        << QStringList{QStringLiteral("20"), QStringLiteral("18-20"), QStringLiteral("14-17"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("letters dropped")
        << 20
        << QStringList{QStringLiteral("2 0"), QStringLiteral("1a8-2b0"), QStringLiteral("14-17"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << true
        << QStringList{QStringLiteral("20"), QStringLiteral("18-20"), QStringLiteral("14-17"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("single-number ranges and gaps")
        << 10
        << QStringList{QStringLiteral("10"), QStringLiteral("10-10"), QStringLiteral("7-8"),
                       QStringLiteral("5-5"), QStringLiteral("1-3")}
        << true
        << QStringList{QStringLiteral("10"), QStringLiteral("10-10"), QStringLiteral("7-8"),
                       QStringLiteral("5-5"), QStringLiteral("1-3")}
        << noError;
    QTest::addRow("leading zeros kept")
        << 10
        << QStringList{QStringLiteral("010"), QStringLiteral("10-10"), QStringLiteral("8-9"),
                       QStringLiteral("05-07"), QStringLiteral("0-4")}
        << true
        << QStringList{QStringLiteral("010"), QStringLiteral("10-10"), QStringLiteral("8-9"),
                       QStringLiteral("05-07"), QStringLiteral("0-4")}
        << noError;
    QTest::addRow("30 of 40") << 40
                              << QStringList{QStringLiteral("30"), QStringLiteral("25-30"),
                                             QStringLiteral("20-24"), QStringLiteral("10-19"),
                                             QStringLiteral("0-9")}
                              << true
                              << QStringList{QStringLiteral("30"), QStringLiteral("25-30"),
                                             QStringLiteral("20-24"), QStringLiteral("10-19"),
                                             QStringLiteral("0-9")}
                              << noError;
    // The bound becomes the low end of a rejected range too.
    QTest::addRow("31 of 40") << 40
                              << QStringList{QStringLiteral("31"), QStringLiteral("25-30"),
                                             QStringLiteral("20-24"), QStringLiteral("10-19"),
                                             QStringLiteral("0-9")}
                              << false
                              << QStringList{QStringLiteral("0"), QStringLiteral(""),
                                             QStringLiteral("20-24"), QStringLiteral("10-19"),
                                             QStringLiteral("0-9")}
                              << noError;
    QTest::addRow("more than the bank")
        << 10
        << QStringList{QStringLiteral("12"), QStringLiteral("9-10"), QStringLiteral("6-8"),
                       QStringLiteral("4-5"), QStringLiteral("0-3")}
        << false
        << QStringList{QStringLiteral("0"), QStringLiteral(""), QStringLiteral("6-8"),
                       QStringLiteral("4-5"), QStringLiteral("0-3")}
        << noError;
    QTest::addRow("count not typed")
        << 10
        << QStringList{QStringLiteral(""), QStringLiteral("9-10"), QStringLiteral("6-8"),
                       QStringLiteral("4-5"), QStringLiteral("0-3")}
        << false
        << QStringList{QStringLiteral("0"), QStringLiteral(""), QStringLiteral("6-8"),
                       QStringLiteral("4-5"), QStringLiteral("0-3")}
        << noError;
    QTest::addRow("5 up to the count")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("20-20"), QStringLiteral("15-19"),
                       QStringLiteral("10-14"), QStringLiteral("0-9")}
        << true
        << QStringList{QStringLiteral("20"), QStringLiteral("20-20"), QStringLiteral("15-19"),
                       QStringLiteral("10-14"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("5 beyond the count")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("19-21"), QStringLiteral("15-18"),
                       QStringLiteral("10-14"), QStringLiteral("0-9")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral(""), QStringLiteral("15-18"),
                       QStringLiteral("10-14"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("4 reaching the low end of 5")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-19"), QStringLiteral("19-14"),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-19"), QStringLiteral(""),
                       QStringLiteral("10-13"), QStringLiteral("0-9")}
        << noError;
    QTest::addRow("4 below 5, reversed")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-19"), QStringLiteral("14-10"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << true
        << QStringList{QStringLiteral("20"), QStringLiteral("15-19"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << noError;
    // An empty field leaves the bound, so the next range is checked against the one above.
    QTest::addRow("grade field not typed")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral(""), QStringLiteral("0-9")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral(""), QStringLiteral("0-9")}
        << noError;

    QTest::addRow("count without digits")
        << 20
        << QStringList{QStringLiteral("abc"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("9"), QStringLiteral("old5"), QStringLiteral("old4"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("count of blanks")
        << 20
        << QStringList{QStringLiteral("  "), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("9"), QStringLiteral("old5"), QStringLiteral("old4"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("count beyond the integer range")
        << 20
        << QStringList{QStringLiteral("99999999999"), QStringLiteral("15-20"),
                       QStringLiteral("10-14"), QStringLiteral("5-9"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("9"), QStringLiteral("old5"), QStringLiteral("old4"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'99999999999' is not a valid integer value");
    QTest::addRow("grade field of blanks")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("   "), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("old5"), QStringLiteral("old4"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("number alone") << 20
                                  << QStringList{QStringLiteral("20"), QStringLiteral("7"),
                                                 QStringLiteral("10-14"), QStringLiteral("5-9"),
                                                 QStringLiteral("0-4")}
                                  << false
                                  << QStringList{QStringLiteral("20"), QStringLiteral("old5"),
                                                 QStringLiteral("old4"), QStringLiteral("old3"),
                                                 QStringLiteral("old2")}
                                  << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("nothing after the hyphen")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("18-"),
                       QStringLiteral("5-9"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("old4"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("nothing before the hyphen")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("-20"), QStringLiteral("0-4")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("old3"), QStringLiteral("old2")}
        << QStringLiteral("'' is not a valid integer value");
    QTest::addRow("second hyphen")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("1-2-3")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("old2")}
        << QStringLiteral("'2-3' is not a valid integer value");
    // A doubled hyphen would otherwise store a negative, unreadable range such as -3-1.
    QTest::addRow("doubled hyphen")
        << 20
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("1--3")}
        << false
        << QStringList{QStringLiteral("20"), QStringLiteral("15-20"), QStringLiteral("10-14"),
                       QStringLiteral("5-9"), QStringLiteral("old2")}
        << QStringLiteral("'-3' is not a valid integer value");
}

// Runs one row through checkEntries and compares the message, the verdict and the stored fields.
// The fields are compared whatever the verdict, since a rejected entry also changes the settings.
void SettingsCheckTest::entries() {
    QFETCH(int, bank);
    QFETCH(QStringList, typed);
    QFETCH(bool, accepted);
    QFETCH(QStringList, checked);
    QFETCH(QString, error);

    const settings_check::SettingsEntries entries{
        cp1251::encode(typed[0]), cp1251::encode(typed[1]), cp1251::encode(typed[2]),
        cp1251::encode(typed[3]), cp1251::encode(typed[4])};
    // A fresh copy for each row keeps the results of one row out of the next.
    TestSettingsRecord current = kBefore;
    QString thrown;
    // A throw skips the assignment, so the result stays false. Rows with an error text must
    // therefore expect accepted to be false.
    bool result = false;
    try {
        result = settings_check::checkEntries(entries, bank, current);
    } catch (const RunTimeError& e) {
        thrown = e.message();
    }
    // The message is compared first because QCOMPARE leaves the function at the first mismatch,
    // and an unexpected exception explains more than a wrong verdict.
    QCOMPARE(thrown, error);
    QCOMPARE(result, accepted);
    QCOMPARE(fieldsOf(current), checked);
}

// The checks use no windows, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(SettingsCheckTest)
#include "tst_settings_check.moc"
