// SPDX-License-Identifier: GPL-3.0-or-later
// The settings records and files, byte for byte.

#include <QtTest>

#include "core/run_time_error.h"
#include "settings/settings_files.h"
#include "work_fixture.h"

// Pins the stored byte layout of both records by comparing encode with hand-built bytes and
// reading those bytes back, then checks how the file readers treat absent data.
class SettingsRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testSettingsLayout();
    void timeSettingsLayout();
    void filesWithoutRecords();
};

void SettingsRecordsTest::testSettingsLayout() {
    const TestSettingsRecord record{"10", "9-10", "7-8", "05-06", "0-4"};
    // Five slots of 11 bytes, each a length byte plus room for ten characters, start at 0, 11, 22,
    // 33 and 44. The zero fill makes the comparison cover unused bytes too.
    QByteArray expected(55, '\0');
    // The literal is split after \x02 because a hex escape swallows any hex digits that follow it.
    // Old and new lengths match, so later offsets do not shift.
    expected.replace(0, 3,
                     QByteArray("\x02"
                                "10",
                                3));
    expected.replace(11, 5,
                     QByteArray("\x04"
                                "9-10",
                                5));
    expected.replace(22, 4,
                     QByteArray("\x03"
                                "7-8",
                                4));
    expected.replace(33, 6,
                     QByteArray("\x05"
                                "05-06",
                                6));
    expected.replace(44, 4,
                     QByteArray("\x03"
                                "0-4",
                                4));
    QCOMPARE(record.encode(), expected);
    // Byte 20 is in the second slot (11 to 21), whose four characters end at 15.
    expected[20] = 'x';  // left-over bytes are ignored
    QCOMPARE(TestSettingsRecord::decode(expected), record);
}

void SettingsRecordsTest::timeSettingsLayout() {
    const TimeSettingsRecord record{
        .minutes = 300, .timeLimitMirror = true, .timeLimitOn = true, .showClock = false};
    // 300 is 0x012C, stored low byte first in four bytes; the flags follow as 1, 1, 0, then one
    // zero byte. The explicit length 8 keeps the embedded zeros.
    QCOMPARE(record.encode(), QByteArray("\x2C\x01\x00\x00\x01\x01\x00\x00", 8));
    QCOMPARE(TimeSettingsRecord::decode(record.encode()), record);
}

void SettingsRecordsTest::filesWithoutRecords() {
    TempWork work;
    QVERIFY(!settings_files::readTestSettings(work.folder).has_value());
    QCOMPARE(settings_files::readTimeSettings(work.folder), TimeSettingsRecord{});
    const TestSettingsRecord saved{"3", "3-3", "2-2", "1-1", "0-0"};
    settings_files::saveTestSettings(work.folder, saved);
    QCOMPARE(settings_files::readTestSettings(work.folder).value(), saved);

    work.writeBytes(QStringLiteral("timdat.dat"), QByteArray());
    // A file cut to zero bytes must throw, not fall back to the defaults accepted above.
    QVERIFY_THROWS_EXCEPTION(RunTimeError, settings_files::readTimeSettings(work.folder));
    QFile::remove(work.file(QStringLiteral("fn.dat")));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, settings_files::readTestSettings(work.folder));
}

QTEST_GUILESS_MAIN(SettingsRecordsTest)
#include "tst_settings_records.moc"
