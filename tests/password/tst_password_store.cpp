// SPDX-License-Identifier: GPL-3.0-or-later
// The stored password: record layout, verification and damaged records.

#include <QtTest>

#include "core/run_time_error.h"
#include "password/password_store.h"
#include "work_fixture.h"

// Checks the 22-byte record in par.dat from both sides: encode turns a password and salt into
// bytes, decode or readStoredPassword turns bytes into a StoredPassword, and verify compares an
// entry with it. A first byte of zero means no password; the hashed marker is followed by 4 salt
// bytes, 16 hash bytes and a closing zero. Another first byte still reads, but verify throws for
// it. Fixed salts keep the expected bytes repeatable, and tests that need a file work in a
// TempWork of their own.
class PasswordStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installedRecordMeansNoPassword();
    void hashedRecordLayout();
    void recordFixtureIsByteExact();
    void verify_data();
    void verify();
    void damagedRecordRefusesEveryEntry();
    void missingOrEmptyFile();
};

void PasswordStoreTest::installedRecordMeansNoPassword() {
    TempWork work;
    QCOMPARE(work.bytes(QStringLiteral("par.dat")), QByteArray(22, '\0'));
    const auto stored = password_store::readStoredPassword(work.folder);
    QVERIFY(password_store::verify(stored, ""));
    // A space is an entry like any other and does not count as empty.
    QVERIFY(!password_store::verify(stored, " "));
    // With no password the salt is not stored: 1, 2, 3, 4 leaves no trace in the record.
    QCOMPARE(password_store::encode("", {1, 2, 3, 4}), QByteArray(22, '\0'));
}

void PasswordStoreTest::hashedRecordLayout() {
    const password_store::Salt salt{0x11, 0x22, 0x33, 0x44};
    const QByteArray record = password_store::encode("secret", salt);
    QCOMPARE(record.size(), 22);
    QCOMPARE(static_cast<unsigned char>(record[0]), password_store::kHashedMarker);
    QCOMPARE(record.mid(1, 4), QByteArray("\x11\x22\x33\x44", 4));
    // 1 marker + 4 salt + 16 hash = 21 bytes, so index 21 is the last one.
    QCOMPARE(record[21], '\0');
    QVERIFY(!record.contains("secret"));
    // Same password and salt give the same hash; another salt gives another one.
    QCOMPARE(password_store::encode("secret", salt), record);
    // Compares the hash part alone; the salt bytes before it differ anyway and would hide an
    // unsalted hash.
    QVERIFY(password_store::encode("secret", {9, 9, 9, 9}).mid(5, 16) != record.mid(5, 16));
    QVERIFY(password_store::encodeWithRandomSalt("secret").mid(1, 4) !=
            password_store::encodeWithRandomSalt("secret").mid(1, 4));
}

// The hash parameters belong to the file format: a record written once must verify for ever.
void PasswordStoreTest::recordFixtureIsByteExact() {
    // The length is given because the last byte is zero: taken as a C string, the literal would
    // end after 21 bytes.
    const QByteArray fixture(
        "\xFF\x11\x22\x33\x44"
        "\xD3\x26\xBF\x24\xE4\x57\x48\x64\xB2\x5D\xBC\xCD\xA1\x97\xE1\x2E"
        "\x00",
        22);
    QCOMPARE(password_store::encode("secret", {0x11, 0x22, 0x33, 0x44}), fixture);
    // The fixture is also read back, so writing and reading cannot drift away from the format
    // together.
    const auto stored = password_store::decode(fixture);
    QCOMPARE(stored.kind, password_store::StoredPassword::Kind::Hashed);
    QVERIFY(password_store::verify(stored, "secret"));
    QVERIFY(!password_store::verify(stored, "Secret"));
    // The bytes after a zero first byte are ignored: still no password.
    QByteArray none(22, 'x');
    none[0] = '\0';
    QVERIFY(password_store::verify(password_store::decode(none), ""));
}

void PasswordStoreTest::verify_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("matches");
    QTest::addRow("same") << QByteArray("Kod7") << QByteArray("Kod7") << true;
    QTest::addRow("case of one letter") << QByteArray("Kod7") << QByteArray("kod7") << false;
    QTest::addRow("trailing space") << QByteArray("Kod7") << QByteArray("Kod7 ") << false;
    QTest::addRow("empty entry") << QByteArray("Kod7") << QByteArray() << false;
    QTest::addRow("twenty characters") << QByteArray(20, 'w') << QByteArray(20, 'w') << true;
    // verify does not cut the entry; 21 characters fail against 20, and cutting is left to the
    // caller.
    QTest::addRow("twenty-one characters") << QByteArray(20, 'w') << QByteArray(21, 'w') << false;
    // Codes above 127, among them 0xFF, the value that also marks a hashed record, must pass as
    // plain password bytes.
    QTest::addRow("high codes") << QByteArray("\xFF\xFE\xC0") << QByteArray("\xFF\xFE\xC0") << true;
}

void PasswordStoreTest::verify() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, entry);
    QFETCH(bool, matches);
    TempWork work;
    // Goes through the file, so saving and reading are covered along with the comparison.
    work.setPassword(password.toStdString());
    const auto stored = password_store::readStoredPassword(work.folder);
    QCOMPARE(password_store::verify(stored, entry.toStdString()), matches);
}

void PasswordStoreTest::damagedRecordRefusesEveryEntry() {
    TempWork work;
    QByteArray record(22, '\0');
    record[0] = 5;  // an old plain length is not a valid record any more
    // Five bytes replace five, so the record keeps its 22 bytes and is damaged by its content, not
    // its length.
    record.replace(1, 5, "abcde");
    work.writeBytes(QStringLiteral("par.dat"), record);
    const auto stored = password_store::readStoredPassword(work.folder);
    // The empty entry shows that damage is not taken for "no password", and abcde that the plain
    // text in the record opens nothing.
    for (const char* entry : {"", "abcde"}) {
        try {
            password_store::verify(stored, entry);
            QFAIL("a damaged record must not verify");
        } catch (const RunTimeError& error) {
            QVERIFY(error.message().contains(QStringLiteral("par.dat")));
        }
    }
}

void PasswordStoreTest::missingOrEmptyFile() {
    TempWork work;
    // One byte short of a record, so reading itself must throw, before any verification.
    work.writeBytes(QStringLiteral("par.dat"), QByteArray(21, '\0'));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, password_store::readStoredPassword(work.folder));
    QFile::remove(work.file(QStringLiteral("par.dat")));
    try {
        password_store::readStoredPassword(work.folder);
        QFAIL("a missing file must fail");
    } catch (const RunTimeError& error) {
        QCOMPARE(error.message(), QStringLiteral("File not found: par.dat"));
    }
}

// No widgets here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(PasswordStoreTest)
#include "tst_password_store.moc"
