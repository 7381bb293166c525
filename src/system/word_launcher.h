#pragma once
// Opens a written document in the desktop's word processor, as a detached process.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

class WordLauncher {
public:
    virtual ~WordLauncher() = default;
    // Starts the word processor on the file; false when no program could be started.
    virtual bool open(const QString& fileName) = 0;
};

namespace word_launcher {

inline const QString kProgramVariable = QStringLiteral("ZACHET_WORD_PROCESSOR");

struct Command {
    QString program;
    QStringList arguments;  // the file name goes after these
    bool operator==(const Command&) const = default;
};

// The commands to try in order: the program named by ZACHET_WORD_PROCESSOR alone when it is
// set; otherwise the first word processor found on the environment's PATH, then xdg-open.
std::vector<Command> commandsToTry(const QProcessEnvironment& environment);

}  // namespace word_launcher

// Starts the first command of word_launcher::commandsToTry that starts, without a shell.
class DesktopWordLauncher : public WordLauncher {
public:
    bool open(const QString& fileName) override;
};
