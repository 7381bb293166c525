// SPDX-License-Identifier: GPL-3.0-or-later
// A class's address: a folder or a server, the transport it opens, and the form shown.

#include <QtTest>

#include "classroom/folder_transport.h"
#include "classroom/server/class_address.h"
#include "classroom/server/server_transport.h"

class TestClassAddress : public QObject {
    Q_OBJECT

private slots:
    void aServerIsAUriOrKeyValues_data();
    void aServerIsAUriOrKeyValues();
    void theShownFormHasNoPassword_data();
    void theShownFormHasNoPassword();
};

void TestClassAddress::aServerIsAUriOrKeyValues_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("server");
    QTest::addRow("folder") << QStringLiteral("/srv/class/7b") << false;
    QTest::addRow("relative folder") << QStringLiteral("class") << false;
    QTest::addRow("Windows-style share") << QStringLiteral("//school/class") << false;
    QTest::addRow("postgresql URI") << QStringLiteral("postgresql://db.school/zachet") << true;
    QTest::addRow("postgres URI") << QStringLiteral("postgres://t@db.school:5433/zachet") << true;
    QTest::addRow("service") << QStringLiteral("service=school1-student") << true;
    QTest::addRow("blanks around") << QStringLiteral("  service = school1  ") << true;
    QTest::addRow("key/value") << QStringLiteral("host=db dbname=zachet") << true;
    QTest::addRow("a name like a URI") << QStringLiteral("/mnt/postgresql:/class") << false;
    QTest::addRow("folder with =") << QStringLiteral("/srv/class=7a") << false;
    QTest::addRow("relative folder with =") << QStringLiteral("./class=7a") << false;
    QTest::addRow("home folder with =") << QStringLiteral("~/classes/group=2") << false;
    QTest::addRow("blank, then a folder with =") << QStringLiteral(" /srv/a=b") << false;
}

void TestClassAddress::aServerIsAUriOrKeyValues() {
    QFETCH(QString, address);
    QFETCH(bool, server);
    QCOMPARE(class_address::isServer(address), server);
    const auto transport = class_address::openTransport(address, class_address::Role::Station);
    QCOMPARE(dynamic_cast<ServerTransport*>(transport.get()) != nullptr, server);
    QCOMPARE(dynamic_cast<FolderTransport*>(transport.get()) != nullptr, !server);
    QCOMPARE(transport->gradesOnServer(), server);
}

void TestClassAddress::theShownFormHasNoPassword_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::addRow("folder") << QStringLiteral("/srv/password=1") << QStringLiteral("/srv/password=1");
    QTest::addRow("no password") << QStringLiteral("service=school1") << QStringLiteral("service=school1");
    QTest::addRow("key/value")
        << QStringLiteral("host=db password=s3cret dbname=zachet") << QStringLiteral("host=db dbname=zachet");
    QTest::addRow("quoted with blanks and quotes")
        << QStringLiteral("password = 'a b\\' c' host=db") << QStringLiteral("host=db");
    QTest::addRow("escaped blank") << QStringLiteral("password=a\\ b user=t") << QStringLiteral("user=t");
    QTest::addRow("URI user and password")
        << QStringLiteral("postgresql://teacher:s3cret@db.school:5432/zachet?sslmode=verify-full")
        << QStringLiteral("postgresql://teacher@db.school:5432/zachet?sslmode=verify-full");
    QTest::addRow("URI password in the query")
        << QStringLiteral("postgres://db/zachet?password=s3cret&sslmode=disable")
        << QStringLiteral("postgres://db/zachet?sslmode=disable");
    QTest::addRow("URI only a password in the query")
        << QStringLiteral("postgres://db/zachet?password=x") << QStringLiteral("postgres://db/zachet");
    QTest::addRow("URI password with @") << QStringLiteral("postgresql://t:a@b@db/z")
                                         << QStringLiteral("postgresql://t@db/z");
    QTest::addRow("URI without user") << QStringLiteral("postgresql:///zachet?host=/run/pg")
                                      << QStringLiteral("postgresql:///zachet?host=/run/pg");
}

void TestClassAddress::theShownFormHasNoPassword() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QCOMPARE(class_address::displayForm(address), shown);
}

QTEST_GUILESS_MAIN(TestClassAddress)
#include "tst_class_address.moc"
