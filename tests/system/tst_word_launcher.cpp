// SPDX-License-Identifier: GPL-3.0-or-later
// The word-processor launcher: which program it starts and with which arguments.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "system/word_launcher.h"

namespace {

// An executable script that writes each argument it gets on a line of <script>.args.
QString recordingScript(const QTemporaryDir& dir, const QString& name) {
    // The name may hold spaces. The caller picks the folder, and the script's place there decides
    // whether a PATH lookup finds it.
    const QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) {
        // An empty string stands for a script that could not be created.
        return {};
    }
    // $0 is the path the script was started by, so the record lands beside it. printf repeats its
    // format for each argument: --new and "a b.rtf" give two lines, and an argument with a space
    // stays on one line.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    script.close();
    // Without the execute permission the system would refuse to start the script.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The started program runs as a process of its own, so its record appears some time after the
// launch. This polls for up to ten seconds and returns an empty array on a timeout.
QByteArray waitForArguments(const QString& script) {
    QFile args(script + QStringLiteral(".args"));
    // The shell creates the file, still empty, before printf writes to it. Waiting for existence
    // alone could therefore read nothing.
    const bool written = QTest::qWaitFor([&] { return args.exists() && args.size() > 0; }, 10000);
    if (!written || !args.open(QIODevice::ReadOnly)) {
        return {};
    }
    return args.readAll();
}

// A script that answers "xdg-mime query default application/rtf" with the given lines and
// exit code, and any other question with nothing.
QString xdgMime(const QTemporaryDir& dir, const QByteArray& answer, int exitCode = 0) {
    // The name is fixed because the launcher looks for this program on the PATH. A second call for
    // the same folder replaces the script, which lets one test change the answer.
    const QString path = dir.filePath(QStringLiteral("xdg-mime"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The answer becomes part of a printf format inside single quotes. Callers therefore write \\n
    // in C++: the script receives a backslash and an n, and printf turns them into the line end. A
    // quote or a percent sign in the answer would change the script.
    script.write("#!/bin/sh\n[ \"$*\" = \"query default application/rtf\" ] || exit 3\nprintf '" +
                 answer + "'\nexit " + QByteArray::number(exitCode) + "\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Writes applications/<relative> under the data folder with the given [Desktop Entry] lines.
QString desktopEntry(const QString& dataFolder, const QString& relative, const QByteArray& lines) {
    // The relative name may include a subfolder, such as vendor/writer.desktop. The folder must be
    // made first, since opening a file for writing does not create its parents.
    const QString path = QDir(dataFolder).filePath(QStringLiteral("applications/") + relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The given lines follow Name=Writer, the value that %c stands for. The second group has an
    // Exec of its own, so a reader that did not keep to [Desktop Entry] could pick up the wrong
    // command.
    file.write("[Desktop Entry]\nType=Application\nName=Writer\n" + lines +
               "\n[Desktop Action new]\nExec=other %U\n");
    return path;
}

// The environment starts out empty, so nothing set on the machine running the tests gets in. A
// null name leaves the variable unset, while an empty string that is not null would set it to
// nothing.
QProcessEnvironment environment(const QString& path, const QString& named = QString()) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), path);
    if (!named.isNull()) {
        env.insert(word_launcher::kProgramVariable, named);
    }
    return env;
}

}  // namespace

// The tests of commandsToTry and desktopEntryCommand pass an environment in and compare the
// commands that come back. The tests of DesktopWordLauncher::open have to change the environment
// of the test process itself and then look at what a recording script received.
class WordLauncherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandsInOrder();
    void namedProgramGetsTheFileAsOneArgument();
    void namedProgramThatCannotStartTriesNothingElse();
    void desktopEntryCommands_data();
    void desktopEntryCommands();
    void defaultProgramComesFirst();
    void defaultProgramGetsTheFileInItsPlace();

private:
    QByteArray savedPath_;
    QByteArray savedDataHome_;
};

// Qt Test runs init before each test function and each data row, and cleanup after it, even when a
// check has failed. The changes one test makes to the environment therefore do not reach the next.
void WordLauncherTest::init() {
    savedPath_ = qgetenv("PATH");
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
}

void WordLauncherTest::cleanup() {
    // Some tests point PATH at a temporary folder that is deleted when the test returns, so the
    // saved value has to come back.
    qputenv("PATH", savedPath_);
    qputenv("XDG_DATA_HOME", savedDataHome_);
    qunsetenv("XDG_DATA_DIRS");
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
    QCOMPARE(
        word_launcher::commandsToTry(environment(first.path() + QLatin1Char(':') + second.path())),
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
    // The space in the name shows that the variable's value is taken as one program path and not
    // split into a program and arguments.
    const QString script = recordingScript(dir, QStringLiteral("word processor"));
    qputenv("ZACHET_WORD_PROCESSOR", script.toLocal8Bit());
    // A shell between the launcher and the program would split this name at the space and the
    // semicolon and run the part in $( ). The file itself is not created, since only its path is
    // passed on.
    const QString document = dir.filePath(QStringLiteral("Вариант 1; $(rm -rf x).rtf"));
    DesktopWordLauncher launcher;
    QVERIFY(launcher.open(document));
    // One line means one argument. A name split at its spaces would give several lines.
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
    QCOMPARE(waitForArguments(opener),
             QFile::encodeName(dir.filePath(QStringLiteral("a.rtf"))) + '\n');
}

void WordLauncherTest::desktopEntryCommands_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("starts");         // else the entry gives no command
    QTest::addColumn<QStringList>("before");  // the arguments before the file
    QTest::addColumn<QStringList>("after");   // and after it
    const auto starts = [](const char* name, const QByteArray& lines, const QStringList& before,
                           const QStringList& after = {}) {
        QTest::addRow("%s", name) << lines << true << before << after;
    };
    const auto refused = [](const char* name, const QByteArray& lines) {
        QTest::addRow("%s", name) << lines << false << QStringList() << QStringList();
    };
    starts("file last", "Exec=writer --view %U", {QStringLiteral("--view")});
    starts("file in the middle, quoting and escapes",
           R"(Exec=writer "two words" "a\\"b" %f --tail\s1 100%%)",
           {QStringLiteral("two words"), QStringLiteral("a\"b")},
           {QStringLiteral("--tail"), QStringLiteral("1"), QStringLiteral("100%")});
    starts("no file code: the file goes last", "Exec=writer -n", {QStringLiteral("-n")});
    starts("icon, name and deprecated codes", "Icon=wp\nExec=writer %i --class=%c %d %F",
           {QStringLiteral("--icon"), QStringLiteral("wp"), QStringLiteral("--class=Writer")});
    starts("a localised Exec is not the Exec", "Exec[ru]=missing %f\nExec=writer %f", {});
    refused("program not on the PATH", "Exec=missing %f");
    refused("TryExec not on the PATH", "TryExec=missing\nExec=writer %f");
    refused("hidden", "Hidden=true\nExec=writer %f");
    refused("in a terminal", "Terminal=true\nExec=writer %f");
    refused("no Exec", "DBusActivatable=true");
    refused("file inside a word", "Exec=writer --open=%f");
    refused("open quote", "Exec=writer \"%f");
}

void WordLauncherTest::desktopEntryCommands() {
    QFETCH(QByteArray, lines);
    QFETCH(bool, starts);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const QString writer = recordingScript(dir, QStringLiteral("writer"));
    const QString entry = desktopEntry(dir.path(), QStringLiteral("w.desktop"), lines);
    const auto command = word_launcher::desktopEntryCommand(entry, environment(dir.path()));
    QCOMPARE(command.has_value(), starts);
    if (command) {
        // The program is the full path found on the PATH, not the bare word from the Exec line.
        QCOMPARE(command->program, writer);
        QCOMPARE(command->arguments, before);
        QCOMPARE(command->argumentsAfter, after);
    }
}

void WordLauncherTest::defaultProgramComesFirst() {
    QTemporaryDir bin;
    QTemporaryDir home;
    QTemporaryDir shared;
    const QString writer = recordingScript(bin, QStringLiteral("writer"));
    const QString libreoffice = recordingScript(bin, QStringLiteral("libreoffice"));
    const QString opener = recordingScript(bin, QStringLiteral("xdg-open"));
    QProcessEnvironment env = environment(bin.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_DIRS"), shared.path());
    using word_launcher::Command;
    const Command fallbackWriter{libreoffice, {QStringLiteral("--writer")}};
    const Command fallbackOpener{opener, {}};
    const std::vector<Command> fallbacks{fallbackWriter, fallbackOpener};

    // No xdg-mime: the word processors as before.
    QCOMPARE(word_launcher::commandsToTry(env), fallbacks);

    // The default names an entry of the shared folder, in a subfolder by its id.
    xdgMime(bin, "vendor-writer.desktop\\n");
    desktopEntry(shared.path(), QStringLiteral("vendor/writer.desktop"), "Exec=writer -s %U");
    const Command shared_{writer, {QStringLiteral("-s")}};
    QCOMPARE(word_launcher::commandsToTry(env),
             (std::vector<Command>{shared_, fallbackWriter, fallbackOpener}));
    // The user's own entry of the same id comes before the shared one.
    desktopEntry(home.path(), QStringLiteral("vendor-writer.desktop"), "Exec=writer -u %U");
    const Command own{writer, {QStringLiteral("-u")}};
    QCOMPARE(word_launcher::commandsToTry(env),
             (std::vector<Command>{own, fallbackWriter, fallbackOpener}));
    // The variable still names the one program.
    env.insert(word_launcher::kProgramVariable, QStringLiteral("/opt/wp"));
    QCOMPARE(word_launcher::commandsToTry(env),
             (std::vector<Command>{{QStringLiteral("/opt/wp"), {}}}));
    env.remove(word_launcher::kProgramVariable);

    // A default without an entry, with an entry that cannot start, a failing or an empty
    // answer, or one that is no desktop id: the fallbacks alone.
    for (const auto& [answer, exitCode] :
         std::vector<std::pair<QByteArray, int>>{{"missing.desktop\\n", 0},
                                                 {"broken.desktop\\n", 0},
                                                 {"vendor-writer.desktop\\n", 1},
                                                 {"", 0},
                                                 {"../applications/vendor-writer.desktop\\n", 0},
                                                 {"writer\\n", 0}}) {
        desktopEntry(home.path(), QStringLiteral("broken.desktop"), "Exec=not-there %f");
        xdgMime(bin, answer, exitCode);
        QCOMPARE(word_launcher::commandsToTry(env), fallbacks);
    }
}

void WordLauncherTest::defaultProgramGetsTheFileInItsPlace() {
    QTemporaryDir bin;
    QTemporaryDir data;
    // The space in the program's name is why the Exec line below puts it in quotes.
    const QString writer = recordingScript(bin, QStringLiteral("my writer"));
    const QString libreoffice = recordingScript(bin, QStringLiteral("libreoffice"));
    xdgMime(bin, "mine.desktop\\n");
    desktopEntry(data.path(), QStringLiteral("mine.desktop"),
                 R"(Exec="my writer" --new %U --view)");
    // open takes no environment, so the process's own is changed. The scripts can still start with
    // this short PATH because they name /bin/sh by its full path.
    qputenv("PATH", bin.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
    const QString document = bin.filePath(QStringLiteral("Вариант 1.rtf"));
    DesktopWordLauncher launcher;
    QVERIFY(launcher.open(document));
    QCOMPARE(QString::fromLocal8Bit(waitForArguments(writer)),
             QStringLiteral("--new\n") + document + QStringLiteral("\n--view\n"));
    // The default program has started, so the next command in the list must not be tried as well.
    // The wait gives a wrongly started libreoffice time to leave its record.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(libreoffice + QStringLiteral(".args")));
}

// The guiless main makes a QCoreApplication, so the test runs without a display. The .moc file is
// included after it because a class with Q_OBJECT in a .cpp file must be declared before its
// generated code.
QTEST_GUILESS_MAIN(WordLauncherTest)
#include "tst_word_launcher.moc"
