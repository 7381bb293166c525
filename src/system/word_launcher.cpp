// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/word_launcher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace word_launcher {

namespace {

QStringList searchPath(const QProcessEnvironment& environment) {
    // Empty parts, which a shell would read as the current folder, are dropped.
    return environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// findExecutable searches the process's own PATH when given no folders; an empty PATH must find
// nothing.
QString findOnPath(const QString& program, const QProcessEnvironment& environment) {
    const QStringList path = searchPath(environment);
    return path.isEmpty() ? QString() : QStandardPaths::findExecutable(program, path);
}

// A program of a desktop entry: an absolute path as it is, a bare name looked up on the PATH.
QString findProgram(const QString& program, const QProcessEnvironment& environment) {
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    return findOnPath(program, environment);
}

// The applications folders in the order the desktop searches them.
QStringList applicationFolders(const QProcessEnvironment& environment) {
    QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty()) {
        home = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    }
    QString dirs = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty()) {
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    // The user's own folder comes first, so an entry there takes precedence over a system one with
    // the same id.
    QStringList folders{home};
    folders += dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (QString& folder : folders) {
        folder = QDir(folder).filePath(QStringLiteral("applications"));
    }
    return folders;
}

// The keys of the [Desktop Entry] group, unlocalised ones only, with the string escapes \s \n
// \t \r and \\ resolved.
QHash<QString, QString> readEntry(const QString& entryFile) {
    QHash<QString, QString> keys;
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An unreadable file looks like an entry without keys; desktopEntryCommand then rejects it
        // for want of an Exec line.
        return keys;
    }
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those of desktop actions, may carry their own Name and Exec;
            // their lines are skipped so they cannot replace the main ones.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Also drops a line without '=' and one whose key is empty.
        if (!inEntry || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // A localised key such as Name[ru] is passed over, and of duplicate keys the first one
        // counts.
        if (key.contains(QLatin1Char('[')) || keys.contains(key)) {
            continue;
        }
        const QString raw = line.mid(equals + 1).trimmed();
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A backslash at the very end has nothing to escape and is kept as it is.
            if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar next = raw[++i];
            if (next == QLatin1Char('s')) {
                value += QLatin1Char(' ');
            } else if (next == QLatin1Char('n')) {
                value += QLatin1Char('\n');
            } else if (next == QLatin1Char('t')) {
                value += QLatin1Char('\t');
            } else if (next == QLatin1Char('r')) {
                value += QLatin1Char('\r');
            } else if (next == QLatin1Char('\\')) {
                value += QLatin1Char('\\');
            } else {
                // An unknown escape keeps its backslash, because Exec has a second layer of
                // escapes: \" must reach splitExec unchanged to be read as a quote inside a quoted
                // word.
                value += QLatin1Char('\\');
                value += next;
            }
        }
        keys.insert(key, value);
    }
    return keys;
}

// The words of an Exec line: separated by spaces, a double-quoted word may hold spaces and the
// escapes \" \` \$ \\. Each word says whether it was quoted, since field codes count only
// outside quotes. None when a quote is left open.
struct ExecWord {
    QString text;
    bool quoted = false;
};

// Walks the line once with two flags, one for being inside quotes and one for having a word under
// way. For example, "/opt/my app/run" --new %f gives three words, of which only the first is
// marked quoted. An empty line gives an empty list, which is different from the nullopt of an open
// quote.
std::optional<std::vector<ExecWord>> splitExec(const QString& exec) {
    std::vector<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // The closing quote does not end the word; only a space or tab does, so a"b c"d is
                // the single word ab cd, marked quoted as a whole.
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                word.text += exec[++i];
            } else {
                word.text += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) {
                words.push_back(word);
                word = ExecWord{};
                inWord = false;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // Set at the opening quote already, so that "" still produces a word, an empty one.
            inWord = true;
            word.quoted = true;
        } else {
            word.text += c;
            inWord = true;
        }
    }
    if (inQuotes) {
        return std::nullopt;
    }
    if (inWord) {
        // The last word has no separator after it and is added here.
        words.push_back(word);
    }
    return words;
}

// Matches only when the code is the whole word; a code inside a longer word is dealt with in the
// expansion loop of desktopEntryCommand.
bool isFileCode(const QString& word) {
    return word == QStringLiteral("%f") || word == QStringLiteral("%F") ||
           word == QStringLiteral("%u") || word == QStringLiteral("%U");
}

}  // namespace

QString defaultApplication(const QProcessEnvironment& environment) {
    const QString query = findOnPath(QStringLiteral("xdg-mime"), environment);
    if (query.isEmpty()) {
        return {};
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // With the null device as its input, the query cannot sit waiting for something to be typed.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), kRtfType});
    // This blocks the caller for at most five seconds, and one more after the kill so that the
    // process can be reaped. A process that failed to start also ends up here, as waitForFinished
    // returns false for it.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return {};
    }
    const QString id = QString::fromUtf8(process.readAllStandardOutput())
                           .section(QLatin1Char('\n'), 0, 0)
                           .trimmed();
    // An id is a file name: nothing that would leave the applications folders.
    if (!id.endsWith(QStringLiteral(".desktop")) || id.contains(QLatin1Char('/')) ||
        id.startsWith(QLatin1Char('.'))) {
        return {};
    }
    return id;
}

QString desktopEntryFile(const QString& id, const QProcessEnvironment& environment) {
    if (id.isEmpty()) {
        return {};
    }
    for (const QString& folder : applicationFolders(environment)) {
        // The plain file name is tried first, which spares the walk through subfolders in the
        // common case.
        const QString direct = QDir(folder).filePath(id);
        if (QFileInfo(direct).isFile()) {
            return direct;
        }
        // An entry in a subfolder has the id of its relative path with '-' for '/'.
        if (!id.contains(QLatin1Char('-')) || !QFileInfo(folder).isDir()) {
            continue;
        }
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString file = entries.next();
            QString relative = QDir(folder).relativeFilePath(file);
            // The replacement works on the relative path only, while the full path in file stays
            // intact for the return: office/writer.desktop matches the id office-writer.desktop.
            if (relative.replace(QLatin1Char('/'), QLatin1Char('-')) == id) {
                return file;
            }
        }
    }
    return {};
}

std::optional<Command> desktopEntryCommand(const QString& entryFile,
                                           const QProcessEnvironment& environment) {
    if (entryFile.isEmpty()) {
        return std::nullopt;
    }
    const QHash<QString, QString> entry = readEntry(entryFile);
    const auto isTrue = [&entry](const char* key) {
        return entry.value(QString::fromLatin1(key)) == QStringLiteral("true");
    };
    // An entry that names no Type is taken for an application.
    if (entry.value(QStringLiteral("Type"), QStringLiteral("Application")) !=
            QStringLiteral("Application") ||
        isTrue("Hidden") || isTrue("Terminal")) {
        return std::nullopt;
    }
    const QString tryExec = entry.value(QStringLiteral("TryExec"));
    // TryExec only tests that the program is installed; the program to run still comes from Exec.
    if (!tryExec.isEmpty() && findProgram(tryExec, environment).isEmpty()) {
        return std::nullopt;
    }
    const std::optional<std::vector<ExecWord>> words =
        splitExec(entry.value(QStringLiteral("Exec")));
    // A missing Exec key reads as an empty string, which splits into no words and is rejected here
    // too.
    if (!words || words->empty()) {
        return std::nullopt;
    }

    Command command;
    // The first word is taken literally: field codes are expanded only in the words after it.
    command.program = findProgram(words->front().text, environment);
    if (command.program.isEmpty()) {
        return std::nullopt;
    }
    bool filePlaced = false;
    for (std::size_t i = 1; i < words->size(); ++i) {
        const ExecWord& word = (*words)[i];
        // Words before the file code go before the document and later ones after it: app --a %f
        // --b, opened on x.rtf, runs as app --a x.rtf --b.
        QStringList& target = filePlaced ? command.argumentsAfter : command.arguments;
        // Quoted words skip the expansion, so a quoted "%f" is passed on as those two characters,
        // and a quoted empty word stays an empty argument.
        if (word.quoted) {
            target << word.text;
            continue;
        }
        if (isFileCode(word.text)) {
            filePlaced = true;  // one file: a second file code stands for nothing
            continue;
        }
        if (word.text == QStringLiteral("%i")) {
            const QString icon = entry.value(QStringLiteral("Icon"));
            if (!icon.isEmpty()) {
                // The icon code becomes two separate arguments, or none at all when the entry has
                // no Icon.
                target << QStringLiteral("--icon") << icon;
            }
            continue;
        }
        QString expanded;
        for (qsizetype c = 0; c < word.text.size(); ++c) {
            // A '%' at the end of a word has no code after it and stays a plain character.
            if (word.text[c] != QLatin1Char('%') || c + 1 == word.text.size()) {
                expanded += word.text[c];
                continue;
            }
            const QChar code = word.text[++c];
            if (QStringLiteral("fFuU").contains(code)) {
                return std::nullopt;  // the file inside a longer word: not one argument
            }
            if (code == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
            } else if (code == QLatin1Char('c')) {
                // With the Name Writer, --title=%c becomes --title=Writer; a name with spaces
                // still stays within one argument, since splitting is already over.
                expanded += entry.value(QStringLiteral("Name"));
            } else if (code == QLatin1Char('k')) {
                expanded += entryFile;
            }
            // The deprecated codes %d %D %n %N %v %m stand for nothing.
        }
        // A word that was only a code without a value, such as a lone %d, must not leave an empty
        // argument that the program could take for a file name.
        if (!expanded.isEmpty()) {
            target << expanded;
        }
    }
    // An entry without a file code gets the file last all the same: the document is to open.
    return command;
}

std::vector<Command> commandsToTry(const QProcessEnvironment& environment) {
    const QString named = environment.value(kProgramVariable);
    if (!named.isEmpty()) {
        // The named program is not checked here and has no fallback: if it does not start, open
        // returns false.
        return {Command{named, {}}};
    }
    std::vector<Command> commands;
    if (const std::optional<Command> chosen = desktopEntryCommand(
            desktopEntryFile(defaultApplication(environment), environment), environment)) {
        commands.push_back(*chosen);
    }
    const std::vector<Command> wordProcessors = {
        {QStringLiteral("libreoffice"), {QStringLiteral("--writer")}},
        {QStringLiteral("soffice"), {QStringLiteral("--writer")}},
        {QStringLiteral("abiword"), {}},
    };
    for (const Command& candidate : wordProcessors) {
        const QString found = findOnPath(candidate.program, environment);
        if (!found.isEmpty()) {
            commands.push_back({found, candidate.arguments});
            // Only the first one found is added, so a failed start moves on to xdg-open and not to
            // another word processor.
            break;
        }
    }
    const QString opener = findOnPath(QStringLiteral("xdg-open"), environment);
    // Added even when it was not found, under its bare name, so the list is never empty.
    commands.push_back({opener.isEmpty() ? QStringLiteral("xdg-open") : opener, {}});
    return commands;
}

}  // namespace word_launcher

bool DesktopWordLauncher::open(const QString& fileName) {
    for (const word_launcher::Command& command :
         word_launcher::commandsToTry(QProcessEnvironment::systemEnvironment())) {
        // Success means that the process started, not that it could read the document. The
        // arguments travel as a list, so a file name with spaces needs no quoting.
        if (QProcess::startDetached(command.program, command.argumentsFor(fileName))) {
            return true;
        }
    }
    return false;
}
