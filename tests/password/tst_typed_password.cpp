// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed buffer that holds the edit guard's typed password: cutting, checking and wiping.

#include <QtTest>
#include <algorithm>
#include <cstddef>
#include <new>

#include "core/cp1251.h"
#include "password/password_store.h"
#include "password/typed_password.h"

namespace {

// A size of 0 gives true, which is what the callers need when the text fills the buffer to its
// end.
bool allZero(const char* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](char c) { return c == '\0'; });
}

}  // namespace

// The tests look past the public text of a TypedPassword: view().data() points at the start of its
// buffer, and kCapacity tells how far it may be read. This shows whether old characters are really
// gone or merely outside the current size.
class TypedPasswordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTheFirstTwentyCharacters_data();
    void keepsTheFirstTwentyCharacters();
    void checkedAgainstTheStoredPassword();
    void wipeZeroesTheBuffer();
    void destructorWipes();
};

void TypedPasswordTest::keepsTheFirstTwentyCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString twenty = QStringLiteral("абвгдежзийклмнопрсту");
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("short") << QStringLiteral("kod7") << QStringLiteral("kod7");
    QTest::addRow("twenty") << twenty << twenty;
    // 20 + 6 letters, of which the last six are dropped.
    QTest::addRow("longer") << twenty + QStringLiteral("лишнее") << twenty;
    // One character outside CP1251, even outside the BMP, is one '?'.
    QTest::addRow("outside CP1251") << QStringLiteral("a😀b") << QStringLiteral("a?b");
}

void TypedPasswordTest::keepsTheFirstTwentyCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TypedPassword password;
    // A longer text goes in first, so there is something to leave behind: after its 14 characters,
    // "kod7" must clear bytes 4 to 13 as well.
    password.assign(QStringLiteral("прежний пароль"));
    password.assign(typed);
    QCOMPARE(password.view(), std::string_view(cp1251::encode(kept)));
    QCOMPARE(password.empty(), kept.isEmpty());
    // What lay beyond the new text in the buffer is gone too.
    const char* raw = password.view().data();
    QVERIFY(allZero(raw + password.size(), TypedPassword::kCapacity - password.size()));
}

void TypedPasswordTest::checkedAgainstTheStoredPassword() {
    const std::string twenty = cp1251::encode(QStringLiteral("абвгдежзийклмнопрсту"));
    const auto stored = password_store::decode(password_store::encode(twenty, {5, 6, 7, 8}));
    TypedPassword password;
    // 21 characters; the last one is cut, so the stored 20 match.
    password.assign(cp1251::decode(twenty) + QStringLiteral("ф"));
    QVERIFY(password_store::verify(stored, password));
    // 19 letters, a true prefix of the password, must fail: cutting an entry does not make a
    // shorter one match.
    password.assign(QStringLiteral("абвгдежзийклмнопрст"));
    QVERIFY(!password_store::verify(stored, password));
    password.wipe();
    // A wiped buffer counts as an empty entry, which a set password refuses.
    QVERIFY(!password_store::verify(stored, password));
}

void TypedPasswordTest::wipeZeroesTheBuffer() {
    TypedPassword password;
    password.assign(QStringLiteral("абвгдежзийклмнопрстуфх"));
    // Taken before the wipe, so the same bytes can be read again after it.
    const char* raw = password.view().data();
    // Without this the zero check below could pass on a buffer that was never filled.
    QVERIFY(!allZero(raw, TypedPassword::kCapacity));
    password.wipe();
    QCOMPARE(password.size(), std::size_t(0));
    QVERIFY(password.view().empty());
    QVERIFY(allZero(raw, TypedPassword::kCapacity));
}

void TypedPasswordTest::destructorWipes() {
    // The memory belongs to the test and not to the object, so it can still be read after the
    // destructor. It starts zeroed, so other values must come from the object; alignas makes it
    // fit for placement new.
    alignas(TypedPassword) std::byte storage[sizeof(TypedPassword)]{};
    auto* password = new (storage) TypedPassword;
    password->assign(QStringLiteral("kod7kod7kod7kod7kod7"));
    QVERIFY(!std::all_of(std::begin(storage), std::end(storage),
                         [](std::byte b) { return b == std::byte{0}; }));
    // Placement new has no matching delete, so the destructor is called by hand.
    password->~TypedPassword();
    // Covers the whole object, so its length must be zero too, not just the characters.
    QVERIFY(std::all_of(std::begin(storage), std::end(storage),
                        [](std::byte b) { return b == std::byte{0}; }));
}

QTEST_GUILESS_MAIN(TypedPasswordTest)
#include "tst_typed_password.moc"
