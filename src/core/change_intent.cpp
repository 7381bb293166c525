// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/change_intent.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace change_intent {

namespace {

using atomic_write::Failure;
using atomic_write::StagedFile;

// The intent file: a header line, one line per step, and a line with the SHA-1 of everything
// before it, so that a damaged intent is never acted on.
//   zachet-intent 1
//   rename <temporary name> <file name>
//   cut <file name> <size before> <size after>
//   end <sha1 hex>
const QByteArray kHeader = "zachet-intent 1\n";

struct Step {
    enum class Kind { Rename, Cut } kind = Kind::Rename;
    QByteArray from;  // Rename: the temporary file's name
    QByteArray file;  // the file whose contents change
    qint64 before = 0;
    qint64 after = 0;
};

QByteArray encodeIntent(const std::vector<Step>& steps) {
    QByteArray text = kHeader;
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Rename) {
            text += "rename\t" + step.from + '\t' + step.file + '\n';
        } else {
            text += "cut\t" + step.file + '\t' + QByteArray::number(step.before) + '\t' +
                    QByteArray::number(step.after) + '\n';
        }
    }
    return text + "end\t" + QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex() + '\n';
}

// A step's names are plain file names of the folder; anything else means a damaged intent.
bool isPlainName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

std::optional<std::vector<Step>> decodeIntent(const QByteArray& text) {
    const qsizetype endLine = text.lastIndexOf("end\t");
    if (!text.startsWith(kHeader) || endLine < 0 || !text.endsWith('\n')) {
        return std::nullopt;
    }
    const QByteArray body = text.left(endLine);
    const QByteArray sum = text.mid(endLine + 4, text.size() - endLine - 5);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() != sum) {
        return std::nullopt;
    }
    std::vector<Step> steps;
    const QList<QByteArray> lines = body.mid(kHeader.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {  // the last piece follows the last '\n'
        const QList<QByteArray> fields = lines[i].split('\t');
        Step step;
        bool ok = true;
        if (fields.size() == 3 && fields[0] == "rename") {
            step.from = fields[1];
            step.file = fields[2];
            ok = isPlainName(step.from);
        } else if (fields.size() == 4 && fields[0] == "cut") {
            step.kind = Step::Kind::Cut;
            step.file = fields[1];
            bool before = false;
            bool after = false;
            step.before = fields[2].toLongLong(&before);
            step.after = fields[3].toLongLong(&after);
            ok = before && after && step.before >= 0 && step.after >= step.before;
        } else {
            ok = false;
        }
        if (!ok || !isPlainName(step.file)) {
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

QString intentPath(const QString& folder) {
    return QDir(folder).filePath(kIntentFile);
}

QByteArray nameOf(const QString& path) {
    return QFile::encodeName(QFileInfo(path).fileName());
}

// The intent takes its name atomically and the folder is synced, so that it is on the disk
// before the first rename it announces.
Failure writeIntent(const QString& folder, const std::vector<Step>& steps) {
    const QString path = intentPath(folder);
    StagedFile intent(path);
    int error = intent.write(encodeIntent(steps));
    if (error == 0) {
        error = intent.takeItsPlace();
    }
    if (error == 0) {
        error = atomic_write::syncFolder(folder);
    }
    return error != 0 ? Failure{path, error} : Failure{};
}

// Not synced: an intent that comes back after a power cut finds its steps done and does
// nothing.
void removeIntent(const QString& folder) {
    ::unlink(QFile::encodeName(intentPath(folder)).constData());
}

}  // namespace

Failure replaceAll(const std::vector<atomic_write::FileContents>& files) {
    if (files.empty()) {
        return {};
    }
    const QString folder = QFileInfo(files.front().path).absolutePath();
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    std::vector<Step> steps;
    for (const atomic_write::FileContents& file : files) {
        Q_ASSERT(QFileInfo(file.path).absolutePath() == folder);
        staged.emplace_back(file.path);
        if (const int error = staged.back().write(file)) {
            return {file.path, error};
        }
        steps.push_back(
            {Step::Kind::Rename, nameOf(staged.back().temporaryPath()), nameOf(file.path), 0, 0});
    }
    if (const Failure failure = writeIntent(folder, steps)) {
        return failure;
    }
    Failure failure;
    for (std::size_t i = 0; i < files.size() && !failure; ++i) {
        if (const int error = staged[i].takeItsPlace()) {
            failure = {files[i].path, error};
        }
    }
    if (const int error = atomic_write::syncFolder(folder); error != 0 && !failure) {
        failure = {folder, error};
    }
    removeIntent(folder);
    return failure;
}

Failure writeInPlace(const QString& path, qint64 at, const QByteArray& contents) {
    return writeAllInPlace({{path, at, contents}});
}

Failure writeAllInPlace(const std::vector<InPlaceWrite>& writes) {
    if (writes.empty()) {
        return {};
    }
    const QString folder = QFileInfo(writes.front().path).absolutePath();
    std::vector<Step> steps;
    for (const InPlaceWrite& write : writes) {
        Q_ASSERT(QFileInfo(write.path).absolutePath() == folder);
        steps.push_back(
            {Step::Kind::Cut, {}, nameOf(write.path), write.at, write.at + write.contents.size()});
    }
    if (const Failure failure = writeIntent(folder, steps)) {
        return failure;
    }
    Failure failure;
    std::size_t reached = 0;  // the files written to, the failed one included
    while (reached < writes.size() && !failure) {
        const InPlaceWrite& write = writes[reached++];
        failure = atomic_write::writeInPlace(write.path, write.at, write.contents);
        if (!failure) {
            if (const int error = atomic_write::syncFile(write.path)) {
                failure = {write.path, error};
            }
        }
    }
    bool allBack = true;
    if (failure) {
        // The intent stays until every file is back, so that a kill now is undone too.
        for (std::size_t i = 0; i < reached; ++i) {
            const QByteArray name = QFile::encodeName(writes[i].path);
            if (::truncate(name.constData(), writes[i].at) != 0 ||
                atomic_write::syncFile(writes[i].path) != 0) {
                allBack = false;
            }
        }
    }
    // A file that could not be cut back keeps the intent, and the next start cuts it.
    if (allBack) {
        removeIntent(folder);
    }
    return failure;
}

Mended mend(const QString& folderPath) {
    Mended mended;
    const QDir folder(folderPath);
    const QString intent = intentPath(folderPath);
    if (QFileInfo::exists(intent)) {
        mended.interrupted = true;
        QFile file(intent);
        const auto steps =
            file.open(QIODevice::ReadOnly) ? decodeIntent(file.readAll()) : std::nullopt;
        file.close();
        if (!steps) {
            mended.unreadable = true;  // its new files go with the other temporary files below
        } else {
            // The cuts go together: the change is whole only when every file reached its size.
            bool cutsWhole = true;
            for (const Step& step : *steps) {
                const QFileInfo cut(folder.filePath(QFile::decodeName(step.file)));
                if (step.kind == Step::Kind::Cut && cut.exists() && cut.size() != step.after) {
                    cutsWhole = false;
                }
            }
            for (const Step& step : *steps) {
                const QString name = QFile::decodeName(step.file);
                const QByteArray target = QFile::encodeName(folder.filePath(name));
                if (step.kind == Step::Kind::Rename) {
                    const QByteArray from =
                        QFile::encodeName(folder.filePath(QFile::decodeName(step.from)));
                    if (::access(from.constData(), F_OK) == 0 &&
                        ::rename(from.constData(), target.constData()) == 0) {
                        mended.completed << name;
                    }
                } else if (!cutsWhole && QFileInfo::exists(folder.filePath(name))) {
                    if (::truncate(target.constData(), step.before) == 0) {
                        atomic_write::syncFile(folder.filePath(name));
                        mended.undone << name;
                    }
                }
            }
        }
        atomic_write::syncFolder(folderPath);
        removeIntent(folderPath);
        atomic_write::syncFolder(folderPath);
    }
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (atomic_write::isTemporaryName(name) && QFile::remove(folder.filePath(name))) {
            ++mended.temporariesRemoved;
        }
    }
    if (mended.temporariesRemoved > 0) {
        atomic_write::syncFolder(folderPath);
    }
    return mended;
}

}  // namespace change_intent
