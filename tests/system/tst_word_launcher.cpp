// The word-processor launcher: which program it starts and with which arguments.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "system/word_launcher.h"

namespace {

// An executable script that writes each argument it gets on a line of <script>.args.
QString recordingScript(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) {
        return {};
    }
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QByteArray waitForArguments(const QString& script) {
    QFile args(script + QStringLiteral(".args"));
    const bool written = QTest::qWaitFor([&] { return args.exists() && args.size() > 0; }, 10000);
    if (!written || !args.open(QIODevice::ReadOnly)) {
        return {};
    }
    return args.readAll();
}

QProcessEnvironment environment(const QString& path, const QString& named = QString()) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), path);
    if (!named.isNull()) {
        env.insert(word_launcher::kProgramVariable, named);
    }
    return env;
}

}  // namespace

class WordLauncherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandsInOrder();
    void namedProgramGetsTheFileAsOneArgument();
    void namedProgramThatCannotStartTriesNothingElse();

private:
    QByteArray savedPath_;
};

void WordLauncherTest::init() {
    savedPath_ = qgetenv("PATH");
}

void WordLauncherTest::cleanup() {
    qputenv("PATH", savedPath_);
    qunsetenv("ZACHET_WORD_PROCESSOR");
}

void WordLauncherTest::commandsInOrder() {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString soffice = recordingScript(first, QStringLiteral("soffice"));
    const QString abiword = recordingScript(first, QStringLiteral("abiword"));
    const QString libreoffice = recordingScript(second, QStringLiteral("libreoffice"));
    const QString opener = recordingScript(second, QStringLiteral("xdg-open"));
    using word_launcher::Command;
    const QStringList writer{QStringLiteral("--writer")};

    // libreoffice comes first even from a later PATH folder; xdg-open is the last resort.
    QCOMPARE(word_launcher::commandsToTry(environment(first.path() + ":" + second.path())),
             (std::vector<Command>{{libreoffice, writer}, {opener, {}}}));
    QCOMPARE(word_launcher::commandsToTry(environment(first.path())),
             (std::vector<Command>{{soffice, writer}, {QStringLiteral("xdg-open"), {}}}));
    QFile::remove(soffice);
    QCOMPARE(word_launcher::commandsToTry(environment(first.path())),
             (std::vector<Command>{{abiword, {}}, {QStringLiteral("xdg-open"), {}}}));
    // An empty PATH finds nothing but the last resort, even where the program's own PATH
    // holds a word processor.
    qputenv("PATH", second.path().toLocal8Bit());
    QCOMPARE(word_launcher::commandsToTry(environment(QString())),
             (std::vector<Command>{{QStringLiteral("xdg-open"), {}}}));
    // The variable names the one program to start, whatever is on the PATH.
    QCOMPARE(word_launcher::commandsToTry(
                 environment(second.path(), QStringLiteral("/opt/writer/bin/wp"))),
             (std::vector<Command>{{QStringLiteral("/opt/writer/bin/wp"), {}}}));
}

void WordLauncherTest::namedProgramGetsTheFileAsOneArgument() {
    QTemporaryDir dir;
    const QString script = recordingScript(dir, QStringLiteral("word processor"));
    qputenv("ZACHET_WORD_PROCESSOR", script.toLocal8Bit());
    const QString document = dir.filePath(QStringLiteral("Вариант 1; $(rm -rf x).rtf"));
    DesktopWordLauncher launcher;
    QVERIFY(launcher.open(document));
    QCOMPARE(QString::fromLocal8Bit(waitForArguments(script)), document + QLatin1Char('\n'));
}

void WordLauncherTest::namedProgramThatCannotStartTriesNothingElse() {
    QTemporaryDir dir;
    const QString opener = recordingScript(dir, QStringLiteral("xdg-open"));
    qputenv("PATH", dir.path().toLocal8Bit());
    qputenv("ZACHET_WORD_PROCESSOR", dir.filePath(QStringLiteral("missing")).toLocal8Bit());
    DesktopWordLauncher launcher;
    QVERIFY(!launcher.open(dir.filePath(QStringLiteral("a.rtf"))));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(opener + QStringLiteral(".args")));

    // Without the variable the same PATH leads to xdg-open.
    qunsetenv("ZACHET_WORD_PROCESSOR");
    QVERIFY(launcher.open(dir.filePath(QStringLiteral("a.rtf"))));
    QCOMPARE(waitForArguments(opener), QFile::encodeName(dir.filePath("a.rtf")) + '\n');
}

QTEST_GUILESS_MAIN(WordLauncherTest)
#include "tst_word_launcher.moc"
