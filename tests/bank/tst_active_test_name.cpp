// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the active test's name from fat.dat, as the main window and a session do.
#include <QFile>
#include <QTest>

#include "bank/active_test_name.h"
#include "core/run_time_error.h"
#include "work_fixture.h"

class ActiveTestNameTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheLastWholeRecord_data();
    void readsTheLastWholeRecord();
    void missingFileIsNotFound();
};

namespace {

QByteArray record(const QByteArray& name) {
    QByteArray bytes(256, '\0');
    bytes[0] = static_cast<char>(name.size());
    bytes.replace(1, name.size(), name);
    return bytes;
}

}  // namespace

void ActiveTestNameTest::readsTheLastWholeRecord_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("name");
    QTest::addRow("empty file") << QByteArray() << QByteArray();
    QTest::addRow("one record") << record("\xD5\xE8\xEC\xE8\xFF") << QByteArray("\xD5\xE8\xEC\xE8\xFF");
    QTest::addRow("three records, the last counts")
        << record("first") + record("second") + record("third") << QByteArray("third");
    QTest::addRow("a trailing fragment is no record")
        << record("whole") + record("cut").first(100) << QByteArray("whole");
    QTest::addRow("only a fragment") << record("cut").first(255) << QByteArray();
    QTest::addRow("length byte past the record") << QByteArray(256, '\xFF') << QByteArray(255, '\xFF');
}

void ActiveTestNameTest::readsTheLastWholeRecord() {
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, name);
    TempWork work;
    work.writeBytes(QStringLiteral("fat.dat"), contents);
    QCOMPARE(QByteArray::fromStdString(active_test::readName(work.folder)), name);
}

void ActiveTestNameTest::missingFileIsNotFound() {
    TempWork work;
    QVERIFY(QFile::remove(work.file(QStringLiteral("fat.dat"))));
    try {
        active_test::readName(work.folder);
        QFAIL("a missing fat.dat was read");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("File not found: fat.dat"));
    }
}

QTEST_GUILESS_MAIN(ActiveTestNameTest)
#include "tst_active_test_name.moc"
