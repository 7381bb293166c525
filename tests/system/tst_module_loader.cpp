// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's own modules: where they are looked for, what a missing or broken
// module gives, and that no build folder is compiled into the program or its modules.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <memory>

#include "system/module_loader.h"
#include "system/tone.h"

class ModuleLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qunsetenv(module_loader::kFolderVariable); }
    void foldersBesideTheBinaryOnly();
    void noBuildFolderInWhatIsLoaded();
    void toneWithoutSoundServerFallsBack();
    void unusableModules_data();
    void unusableModules();
};

namespace {

// The sanitizers keep every compiled file's path for their reports, those of generated files
// in the build folder too; such a build is for the tests only and never installed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

template <typename T>
T readAt(const QByteArray& bytes, qsizetype offset) {
    T value{};
    if (offset >= 0 && offset + qsizetype(sizeof(T)) <= bytes.size()) {
        std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    }
    return value;
}

// The sections of a 64-bit ELF file that are loaded into memory when it runs (code, read-only
// data, dynamic strings), without the debugging information a packager strips.
QByteArray loadedSections(const QByteArray& elf) {
    constexpr quint64 kAllocated = 0x2;  // SHF_ALLOC
    constexpr quint32 kNoBits = 8;       // SHT_NOBITS: no bytes in the file
    const auto tableOffset = readAt<quint64>(elf, 0x28);
    const auto entrySize = readAt<quint16>(elf, 0x3a);
    const auto count = readAt<quint16>(elf, 0x3c);
    QByteArray loaded;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(tableOffset + quint64(i) * entrySize);
        const auto type = readAt<quint32>(elf, entry + 4);
        const auto flags = readAt<quint64>(elf, entry + 8);
        const auto offset = readAt<quint64>(elf, entry + 24);
        const auto size = readAt<quint64>(elf, entry + 32);
        if ((flags & kAllocated) != 0 && type != kNoBits) {
            loaded += elf.mid(qsizetype(offset), qsizetype(size));
        }
    }
    return loaded;
}

}  // namespace

void ModuleLoaderTest::foldersBesideTheBinaryOnly() {
    const QStringList folders = module_loader::folders();
    QCOMPARE(folders, QStringList{QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../lib/zachet"))});

    qputenv(module_loader::kFolderVariable, "/opt/elsewhere");
    QCOMPARE(module_loader::folders(), QStringList{QStringLiteral("/opt/elsewhere")});
    // An empty variable counts as unset.
    qputenv(module_loader::kFolderVariable, "");
    QCOMPARE(module_loader::folders(), folders);
}

// The tests run beside the program in the build tree's bin/, whose parent is the build folder.
// Neither the program nor a module may hold that folder's path: installed, it would name a
// folder of the builder's machine, and one any local user could create.
void ModuleLoaderTest::noBuildFolderInWhatIsLoaded() {
    if (kSanitized) {
        QSKIP("a sanitizer build holds its files' paths for its reports");
    }
    const QDir binaryFolder(QCoreApplication::applicationDirPath());
    const QString buildFolder = QDir::cleanPath(binaryFolder.filePath(QStringLiteral("..")));
    // As a narrow string, and in UTF-16 as QStringLiteral stores it.
    const QByteArray narrow = buildFolder.toUtf8();
    const QByteArray wide(reinterpret_cast<const char*>(buildFolder.utf16()),
                          buildFolder.size() * qsizetype(sizeof(char16_t)));
    QStringList files{binaryFolder.filePath(QStringLiteral("zachet"))};
    const QDir modules(module_loader::folders().constFirst());
    for (const QString& name : modules.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        files.append(modules.filePath(name));
    }
    QVERIFY2(files.size() > 1, qPrintable(modules.path()));
    for (const QString& path : files) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray loaded = loadedSections(file.readAll());
        QVERIFY2(!loaded.isEmpty(), qPrintable(path));
        QVERIFY2(!loaded.contains(narrow) && !loaded.contains(wide), qPrintable(path));
    }
}

namespace {

int fallbacks = 0;
QThread* fallbackThread = nullptr;

void countFallback() {
    ++fallbacks;
    fallbackThread = QThread::currentThread();
}

}  // namespace

// The tests' sound server is a socket nobody listens on (tests/CMakeLists.txt): each beep then
// falls back once, on the thread that made the tone, and never blocks it.
void ModuleLoaderTest::toneWithoutSoundServerFallsBack() {
    const auto entry =
        module_loader::resolve(QString::fromLatin1(tone_module::kName), tone_module::kEntry);
    QVERIFY2(entry.function != nullptr, qPrintable(entry.error));
    const auto make = reinterpret_cast<tone_module::MakeTone>(entry.function);

    fallbacks = 0;
    std::unique_ptr<Tone> tone(make(&countFallback));
    tone->beep(1000, 200);
    // The worker finds out; the fallback comes through this thread's event loop.
    QCOMPARE(fallbacks, 0);
    QTRY_COMPARE_WITH_TIMEOUT(fallbacks, 1, 60000);
    QCOMPARE(fallbackThread, QThread::currentThread());
    // Once no server is known, a beep falls back at once.
    tone->beep(1000, 200);
    QCOMPARE(fallbacks, 2);
    tone.reset();

    // A tone closed while its worker is still connecting neither waits long nor leaves the
    // worker reaching what was freed; it falls back at most once.
    fallbacks = 0;
    tone.reset(make(&countFallback));
    tone->beep(1000, 200);
    tone.reset();
    QCoreApplication::processEvents();
    QVERIFY(fallbacks <= 1);
}

void ModuleLoaderTest::unusableModules_data() {
    QTest::addColumn<QByteArray>("contents");  // null: no module file at all
    QTest::addColumn<QString>("errorPart");
    QTest::addRow("missing") << QByteArray()
                             << module_loader::fileName(QStringLiteral("zachet_tone"));
    QTest::addRow("not a library") << QByteArray("not an ELF file") << QString();
}

void ModuleLoaderTest::unusableModules() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, errorPart);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!contents.isNull()) {
        QFile file(folder.filePath(module_loader::fileName(QStringLiteral("zachet_tone"))));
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
