#include "system/word_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace word_launcher {

std::vector<Command> commandsToTry(const QProcessEnvironment& environment) {
    const QString named = environment.value(kProgramVariable);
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
    // findExecutable searches the process's own PATH when given no folders; an empty PATH
    // must find nothing.
    const auto find = [&path](const QString& program) {
        return path.isEmpty() ? QString() : QStandardPaths::findExecutable(program, path);
    };
    std::vector<Command> commands;
    for (const Command& candidate : wordProcessors) {
        const QString found = find(candidate.program);
        if (!found.isEmpty()) {
            commands.push_back({found, candidate.arguments});
            break;
        }
    }
    const QString opener = find(QStringLiteral("xdg-open"));
    commands.push_back({opener.isEmpty() ? QStringLiteral("xdg-open") : opener, {}});
    return commands;
}

}  // namespace word_launcher

bool DesktopWordLauncher::open(const QString& fileName) {
    for (const word_launcher::Command& command :
         word_launcher::commandsToTry(QProcessEnvironment::systemEnvironment())) {
        if (QProcess::startDetached(command.program, command.arguments + QStringList{fileName})) {
            return true;
        }
    }
    return false;
}
