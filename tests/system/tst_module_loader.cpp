// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's own modules: where they are looked for and what a missing or broken
// module gives.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "system/module_loader.h"
#include "system/tone.h"

class ModuleLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qunsetenv(module_loader::kFolderVariable); }
    void foldersBesideTheBinaryFirst();
    void toneModuleIsFoundAndMakesATone();
    void unusableModules_data();
    void unusableModules();
};

void ModuleLoaderTest::foldersBesideTheBinaryFirst() {
    const QStringList folders = module_loader::folders();
    QVERIFY(folders.size() >= 2);
    QCOMPARE(folders.first(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../lib/zachet")));

    qputenv(module_loader::kFolderVariable, "/opt/elsewhere");
    QCOMPARE(module_loader::folders(), QStringList{QStringLiteral("/opt/elsewhere")});
    // An empty variable counts as unset.
    qputenv(module_loader::kFolderVariable, "");
    QCOMPARE(module_loader::folders(), folders);
}

void ModuleLoaderTest::toneModuleIsFoundAndMakesATone() {
    const auto entry =
        module_loader::resolve(QString::fromLatin1(tone_module::kName), tone_module::kEntry);
    QVERIFY2(entry.function != nullptr, qPrintable(entry.error));
    // Making the tone opens no audio output; only a beep would.
    std::unique_ptr<Tone> tone(reinterpret_cast<tone_module::MakeTone>(entry.function)());
    QVERIFY(tone != nullptr);
}

void ModuleLoaderTest::unusableModules_data() {
    QTest::addColumn<QByteArray>("contents");  // null: no module file at all
    QTest::addColumn<QString>("errorPart");
    QTest::addRow("missing") << QByteArray() << module_loader::fileName("zachet_tone");
    QTest::addRow("not a library") << QByteArray("not an ELF file") << QString();
}

void ModuleLoaderTest::unusableModules() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, errorPart);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!contents.isNull()) {
        QFile file(folder.filePath(module_loader::fileName("zachet_tone")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    qputenv(module_loader::kFolderVariable, folder.path().toLocal8Bit());
    const auto entry =
        module_loader::resolve(QString::fromLatin1(tone_module::kName), tone_module::kEntry);
    QVERIFY(entry.function == nullptr);
    QVERIFY(!entry.error.isEmpty());
    QVERIFY2(entry.error.contains(errorPart), qPrintable(entry.error));
}

QTEST_GUILESS_MAIN(ModuleLoaderTest)
#include "tst_module_loader.moc"
