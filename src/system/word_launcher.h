// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a written document in the desktop's word processor, as a detached process.
//
// It resolves the desktop's default program itself rather than calling
// QDesktopServices::openUrl, because the editor must know whether a program really started:
// openUrl hands the file to xdg-open or a portal and answers true whether or not anything can
// open it, so a missing word processor would go unreported and no other program could be tried.
// Here each command is started directly (QProcess::startDetached says whether it started): the
// default program's own command first, then a word processor on the PATH, then xdg-open, and
// when none starts the editor tells the teacher where the document was written.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class WordLauncher {
public:
    virtual ~WordLauncher() = default;
    // Starts the word processor on the file; false when no program could be started.
    virtual bool open(const QString& fileName) = 0;
};

namespace word_launcher {

inline const QString kProgramVariable = QStringLiteral("ZACHET_WORD_PROCESSOR");
inline const QString kRtfType = QStringLiteral("application/rtf");

struct Command {
    QString program;
    QStringList arguments;            // the file name goes after these
    QStringList argumentsAfter = {};  // and these after the file name
    bool operator==(const Command&) const = default;

    QStringList argumentsFor(const QString& fileName) const {
        return arguments + QStringList{fileName} + argumentsAfter;
    }
};

// The commands to try in order: the program named by ZACHET_WORD_PROCESSOR alone when it is
// set; otherwise the desktop's default program for RTF files, where xdg-mime names one whose
// desktop entry gives a program on the PATH; then the first word processor found on the
// environment's PATH (LibreOffice, then AbiWord); then xdg-open.
std::vector<Command> commandsToTry(const QProcessEnvironment& environment);

// The desktop entry id ("name.desktop") xdg-mime gives as the default application for RTF
// files; empty when there is no xdg-mime on the PATH or it names none.
QString defaultApplication(const QProcessEnvironment& environment);

// The file of a desktop entry id in the applications folders of XDG_DATA_HOME and
// XDG_DATA_DIRS, the first one found; empty when there is none.
QString desktopEntryFile(const QString& id, const QProcessEnvironment& environment);

// The command the Exec line of a desktop entry gives for one file. None when the entry cannot
// start a program on its own: hidden, run in a terminal, no Exec line, a TryExec or Exec program
// not found on the PATH, or the file's place not an argument of its own.
std::optional<Command> desktopEntryCommand(const QString& entryFile,
                                           const QProcessEnvironment& environment);

}  // namespace word_launcher

// Starts the first command of word_launcher::commandsToTry that starts, without a shell.
class DesktopWordLauncher : public WordLauncher {
public:
    bool open(const QString& fileName) override;
};
