// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/folder_transport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <tuple>

#include "classroom/class_file_io.h"
#include "classroom/class_names.h"
#include "core/run_time_error.h"

namespace {

using class_file_io::kKiB;
using class_file_io::kMiB;

// No file of a class folder is read whole beyond these sizes. A publication carries the
// pictures of its questions.
constexpr qint64 kPublicationMax = 256 * kMiB;
constexpr qint64 kSessionMax = 16 * kMiB;
constexpr qint64 kProgressMax = 64 * kKiB;
constexpr qint64 kSmallFileMax = 4 * kKiB;
// A claim that keeps meeting an owner file that goes away as it is read gives up.
constexpr int kClaimTries = 5;

const QString kClassMark = QStringLiteral("zachet-class");
const QString kOwnerMark = QStringLiteral("zachet-owner");
const QString kOpen = QStringLiteral("open");
const QString kClosed = QStringLiteral("closed");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Every id becomes part of a path only when it is one of ours.
const QString& checkedId(const QString& id) {
    if (!class_names::isId(id)) {
        throw RunTimeError(
            QStringLiteral("«%1» — не номер из папки класса этой программы.").arg(id));
    }
    return id;
}

RunTimeError damaged(const QString& path) {
    return RunTimeError(
        QStringLiteral("Файл %1 повреждён или записан не полностью.").arg(native(path)));
}

// The lines of a small text file of ours: every line ends with a newline, the first is the
// mark and the format version. Throws, naming the file, for anything else.
QStringList linesOf(const QByteArray& bytes, const QString& mark, const QString& path) {
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(mark + u' ')) {
        throw RunTimeError(
            QStringLiteral("Файл %1 — не файл класса этой программы.").arg(native(path)));
    }
    if (!text.endsWith(u'\n')) {
        throw damaged(path);
    }
    QStringList lines = text.chopped(1).split(u'\n');
    bool isNumber = false;
    const int version = lines.front().mid(mark.size() + 1).toInt(&isNumber);
    if (!isNumber) {
        throw damaged(path);
    }
    if (version != class_names::kFormatVersion) {
        throw RunTimeError(QStringLiteral("Файл %1 другой версии (%2): эта программа читает "
                                          "версию %3.")
                               .arg(native(path))
                               .arg(version)
                               .arg(class_names::kFormatVersion));
    }
    lines.removeFirst();
    return lines;
}

QByteArray encodeCurrent(const QString& id, bool open) {
    return QStringLiteral("%1 %2\n%3\n%4\n")
        .arg(kClassMark)
        .arg(class_names::kFormatVersion)
        .arg(id, open ? kOpen : kClosed)
        .toUtf8();
}

CurrentPublication decodeCurrent(const QByteArray& bytes, const QString& path) {
    const QStringList lines = linesOf(bytes, kClassMark, path);
    if (lines.size() != 2 || !class_names::isId(lines[0]) ||
        (lines[1] != kOpen && lines[1] != kClosed)) {
        throw damaged(path);
    }
    return {lines[0], lines[1] == kOpen};
}

// A name or a user as one line of the owner file.
QString oneLine(QString text) {
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

QByteArray encodeOwner(const ClassOwner& owner) {
    return QStringLiteral("%1 %2\nteacher %3\ncomputer %4\nuser %5\npublication %6\nsince %7\n")
        .arg(kOwnerMark)
        .arg(class_names::kFormatVersion)
        .arg(oneLine(owner.teacherId), oneLine(owner.computer), oneLine(owner.user),
             oneLine(owner.publicationId), owner.since.toUTC().toString(Qt::ISODate))
        .toUtf8();
}

ClassOwner decodeOwner(const QByteArray& bytes, const QString& path) {
    std::map<QString, QString> fields;
    for (const QString& line : linesOf(bytes, kOwnerMark, path)) {
        const qsizetype blank = line.indexOf(u' ');
        if (blank <= 0) {
            throw damaged(path);
        }
        fields[line.left(blank)] = line.mid(blank + 1);
    }
    ClassOwner owner;
    owner.teacherId = fields[QStringLiteral("teacher")];
    owner.computer = fields[QStringLiteral("computer")];
    owner.user = fields[QStringLiteral("user")];
    owner.publicationId = fields[QStringLiteral("publication")];
    owner.since = QDateTime::fromString(fields[QStringLiteral("since")], Qt::ISODate);
    if (owner.teacherId.isEmpty() || !owner.since.isValid()) {
        throw damaged(path);
    }
    return owner;
}

RunTimeError heldBy(const QString& folder, const ClassOwner& holder) {
    return RunTimeError(
        QStringLiteral("Класс в папке %1 уже ведёт другой учитель: компьютер %2, пользователь "
                       "%3, с %4.")
            .arg(native(folder), holder.computer, holder.user,
                 holder.since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
}

std::vector<QString> idsOf(const std::vector<class_file_io::Entry>& entries) {
    std::vector<QString> ids;
    ids.reserve(entries.size());
    for (const class_file_io::Entry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

}  // namespace

FolderTransport::FolderTransport(const QString& classFolder) : folder_(classFolder) {}

void FolderTransport::claim(const ClassOwner& owner) {
    const QByteArray mine = encodeOwner(owner);
    const QString ownerPath = folder_ + u'/' + class_names::kOwnerFile;
    for (int attempt = 0; attempt < kClaimTries; ++attempt) {
        if (!class_file_io::publishNew(folder_, class_names::kOwnerFile, mine)) {
            const std::optional<QByteArray> held =
                class_file_io::readWhole(ownerPath, kSmallFileMax);
            if (!held) {
                continue;  // given up since; try again
            }
            ClassOwner holder;
            try {
                holder = decodeOwner(*held, ownerPath);
            } catch (const RunTimeError& error) {
                throw RunTimeError(error.message() +
                                   QStringLiteral(" Если этот класс больше никто не ведёт, "
                                                  "удалите этот файл и начните снова."));
            }
            if (holder.teacherId != owner.teacherId) {
                throw heldBy(folder_, holder);
            }
            // This teacher's program again, after a restart: it names its new publication.
            class_file_io::writeWhole(folder_, class_names::kOwnerFile, mine);
        }
        for (const QString& name :
             {class_names::kInboxFolder, class_names::kProgressFolder, class_names::kAsideFolder}) {
            class_file_io::makeFolder(folder_ + u'/' + name);
        }
        return;
    }
    throw RunTimeError(QStringLiteral("Не удалось занять папку класса %1: файл %2 то появляется, "
                                      "то исчезает. Попробуйте ещё раз.")
                           .arg(native(folder_), class_names::kOwnerFile));
}

void FolderTransport::publish(const QString& id, const QByteArray& publication) {
    class_file_io::writeWhole(folder_, class_names::publicationFile(checkedId(id)), publication);
    class_file_io::writeWhole(folder_, class_names::kCurrentFile, encodeCurrent(id, true));
}

void FolderTransport::close(const QString& id) {
    const std::optional<CurrentPublication> now = current();
    if (now && now->id == id && now->open) {
        class_file_io::writeWhole(folder_, class_names::kCurrentFile, encodeCurrent(id, false));
    }
}

void FolderTransport::release(const ClassOwner& owner) {
    const QString ownerPath = folder_ + u'/' + class_names::kOwnerFile;
    const std::optional<QByteArray> held = class_file_io::readWhole(ownerPath, kSmallFileMax);
    if (!held) {
        return;
    }
    ClassOwner holder;
    try {
        holder = decodeOwner(*held, ownerPath);
    } catch (const RunTimeError&) {
        return;  // not known to be ours: left for whoever made it
    }
    if (holder.teacherId != owner.teacherId) {
        return;
    }
    // The class is closed: the publications before the current one are of no more use to a
    // station (each keeps its own copy, and the teacher keeps the originals).
    std::optional<CurrentPublication> now;
    try {
        now = current();
    } catch (const RunTimeError&) {
        now.reset();  // an unreadable current: nothing is known to be old
    }
    if (now) {
        for (const class_file_io::Entry& entry :
             class_file_io::filesWithIds(folder_, class_names::kPublicationPrefix)) {
            if (entry.id != now->id) {
                class_file_io::remove(folder_, class_names::publicationFile(entry.id));
            }
        }
    }
    class_file_io::remove(folder_, class_names::kOwnerFile);
}

std::vector<QString> FolderTransport::waitingSessions() {
    return idsOf(class_file_io::filesWithIds(folder_ + u'/' + class_names::kInboxFolder,
                                             class_names::kSessionPrefix));
}

QByteArray FolderTransport::readSession(const QString& id) {
    const QString path =
        folder_ + u'/' + class_names::kInboxFolder + u'/' + class_names::sessionFile(checkedId(id));
    std::optional<QByteArray> bytes = class_file_io::readWhole(path, kSessionMax);
    if (!bytes) {
        throw RunTimeError(QStringLiteral("Файл %1 не найден.").arg(native(path)));
    }
    return *std::move(bytes);
}

void FolderTransport::removeSession(const QString& id) {
    class_file_io::remove(folder_ + u'/' + class_names::kInboxFolder,
                          class_names::sessionFile(checkedId(id)));
}

void FolderTransport::setAside(const QString& id) {
    const QString aside = folder_ + u'/' + class_names::kAsideFolder;
    class_file_io::makeFolder(aside);
    class_file_io::move(folder_ + u'/' + class_names::kInboxFolder,
                        class_names::sessionFile(checkedId(id)), aside);
}

std::vector<QString> FolderTransport::setAsideSessions() {
    const QString aside = folder_ + u'/' + class_names::kAsideFolder;
    if (!QFileInfo(aside).isDir() && QFileInfo(folder_).isDir()) {
        return {};  // nothing was ever set aside here
    }
    return idsOf(class_file_io::filesWithIds(aside, class_names::kSessionPrefix));
}

std::vector<StationProgress> FolderTransport::progress() {
    const QString folder = folder_ + u'/' + class_names::kProgressFolder;
    std::vector<StationProgress> stations;
    for (const class_file_io::Entry& entry :
         class_file_io::filesWithIds(folder, class_names::kStationPrefix)) {
        try {
            const std::optional<QByteArray> bytes = class_file_io::readWhole(
                folder + u'/' + class_names::stationFile(entry.id), kProgressMax);
            if (!bytes) {
                continue;
            }
            StationProgress station = station_progress::decode(*bytes);
            // A report under another station's name is nobody's.
            if (station.stationId == entry.id) {
                stations.push_back(std::move(station));
            }
        } catch (const std::exception&) {
            // A report that cannot be read is left out; the station rewrites it soon.
        }
    }
    std::sort(stations.begin(), stations.end(), [](const auto& a, const auto& b) {
        return std::tie(a.computer, a.stationId) < std::tie(b.computer, b.stationId);
    });
    return stations;
}

std::optional<CurrentPublication> FolderTransport::current() {
    const QString path = folder_ + u'/' + class_names::kCurrentFile;
    const std::optional<QByteArray> bytes = class_file_io::readWhole(path, kSmallFileMax);
    if (!bytes) {
        if (!QFileInfo(folder_).isDir()) {
            throw RunTimeError(
                QStringLiteral("Папка класса %1 не найдена или недоступна.").arg(native(folder_)));
        }
        return std::nullopt;
    }
    return decodeCurrent(*bytes, path);
}

QByteArray FolderTransport::readPublication(const QString& id) {
    const QString path = folder_ + u'/' + class_names::publicationFile(checkedId(id));
    std::optional<QByteArray> bytes = class_file_io::readWhole(path, kPublicationMax);
    if (!bytes) {
        throw RunTimeError(QStringLiteral("Файл публикации %1 не найден.").arg(native(path)));
    }
    return *std::move(bytes);
}

std::optional<SessionVerdict> FolderTransport::send(const QString& sessionId,
                                                    const QByteArray& session) {
    class_file_io::writeWhole(folder_ + u'/' + class_names::kInboxFolder,
                              class_names::sessionFile(checkedId(sessionId)), session);
    return std::nullopt;
}

void FolderTransport::report(const QString& stationId, const QByteArray& progress) {
    class_file_io::writeWhole(folder_ + u'/' + class_names::kProgressFolder,
                              class_names::stationFile(checkedId(stationId)), progress);
}
