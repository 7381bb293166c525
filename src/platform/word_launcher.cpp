/*
 * Opens a file in an external program by building an ordered list of commands and starting them in
 * turn until one launches. The list comes from the environment passed in, which lets the choice be
 * made without starting anything.
 */
#include "platform/word_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace word_launcher {

std::vector<Command> commandsToTry(const QProcessEnvironment& environment) {
    const QString named = environment.value(kProgramVariable);
    // A program named in the environment is the sole candidate: if it fails to start, nothing else
    // is tried.
    if (!named.isEmpty()) {
        return {Command{named, {}}};
    }
    const QStringList path =
        environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const std::vector<Command> wordProcessors = {
        {QStringLiteral("libreoffice"), {QStringLiteral("--writer")}},
        {QStringLiteral("soffice"), {QStringLiteral("--writer")}},
        {QStringLiteral("abiword"), {}},
    };
    std::vector<Command> commands;
    for (const Command& candidate : wordProcessors) {
        const QString found = QStandardPaths::findExecutable(candidate.program, path);
        if (!found.isEmpty()) {
            commands.push_back({found, candidate.arguments});
            // At most one word processor is listed, the first one found in the order above.
            break;
        }
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"), path);
    // The bare name stands in when the search finds nothing, so the list is never empty.
    commands.push_back({opener.isEmpty() ? QStringLiteral("xdg-open") : opener, {}});
    return commands;
}

}  // namespace word_launcher

bool DesktopWordLauncher::open(const QString& fileName) {
    for (const word_launcher::Command& command :
         word_launcher::commandsToTry(QProcessEnvironment::systemEnvironment())) {
        // Success means the process started, not that it managed to open the file.
        if (QProcess::startDetached(command.program, command.arguments + QStringList{fileName})) {
            return true;
        }
    }
    return false;
}
