// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/outbox.h"

#include <sys/vfs.h>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <tuple>

#include "classroom/class_config.h"
#include "classroom/class_file_io.h"
#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/class_transport.h"
#include "core/run_time_error.h"

namespace {

constexpr qint64 kSessionMax = 16 * class_file_io::kMiB;
constexpr qint64 kStationIdMax = 4 * class_file_io::kKiB;
const QString kStationIdFile = QStringLiteral("station-id");
const QString kRefusedFolder = QStringLiteral("refused");

// Makes the folder and the folders above it that are missing, private to the user as the
// user's state folder should be; an administrator's folder that exists keeps its rights.
void makePath(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir()) {
        return;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        makePath(parent);
    }
    class_file_io::makeFolder(clean, 0700);
}

QString checkedId(const QString& id) {
    if (!class_names::isId(id)) {
        throw RunTimeError(QStringLiteral("«%1» — не номер сеанса этой программы.").arg(id));
    }
    return id;
}

// The kinds of file system (statfs f_type) that lie on a disk of this computer.
constexpr unsigned long kLocalKinds[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x4d44,      // vfat
    0x2011BAB0,  // exfat
    0x5346544e,  // ntfs, ntfs3
    0xF2F52010,  // f2fs
    0x794c7630,  // overlayfs
    0x2fc12fc1,  // zfs
};

}  // namespace

Outbox::Outbox(const QString& folder) : folder_(folder) {
    try {
        makePath(folder_);
    } catch (const RunTimeError&) {
        // keep() makes it again and says why it cannot.
    }
}

void Outbox::keep(const ClassSession& session) {
    const QByteArray bytes = class_session::encode(session);
    makePath(folder_);
    class_file_io::writeWhole(folder_, class_names::sessionFile(checkedId(session.id)), bytes);
}

std::vector<QString> Outbox::ids() const {
    if (!QFileInfo(folder_).isDir()) {
        return {};
    }
    std::vector<class_file_io::Entry> entries =
        class_file_io::filesWithIds(folder_, class_names::kSessionPrefix);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::tie(a.modifiedNs, a.id) < std::tie(b.modifiedNs, b.id);
    });
    std::vector<QString> ids;
    ids.reserve(entries.size());
    for (const class_file_io::Entry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

QByteArray Outbox::read(const QString& id) const {
    if (!class_names::isId(id)) {
        return {};
    }
    return class_file_io::readWhole(folder_ + u'/' + class_names::sessionFile(id), kSessionMax)
        .value_or(QByteArray());
}

void Outbox::remove(const QString& id) {
    class_file_io::remove(folder_, class_names::sessionFile(checkedId(id)));
}

QString Outbox::refusedFolder() const {
    return QFileInfo(QDir::cleanPath(QDir(folder_).absolutePath())).path() + u'/' + kRefusedFolder;
}

void Outbox::refuse(const QString& id, const QString& reason) {
    const QString name = class_names::sessionFile(checkedId(id));
    const QString refused = refusedFolder();
    makePath(refused);
    // The reason first: a session moved is never without it.
    class_file_io::writeWhole(refused, name + QStringLiteral(".txt"), (reason + u'\n').toUtf8());
    class_file_io::move(folder_, name, refused);
}

std::vector<QString> Outbox::refusedIds() const {
    const QString refused = refusedFolder();
    if (!QFileInfo(refused).isDir()) {
        return {};
    }
    std::vector<QString> ids;
    for (const class_file_io::Entry& entry : class_file_io::filesWithIds(refused, class_names::kSessionPrefix)) {
        ids.push_back(entry.id);
    }
    return ids;
}

namespace outbox {

QString defaultStationFolder() {
    const QString configured = class_config::outboxFolder();
    if (!configured.isEmpty()) {
        return configured;
    }
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/zachet/station");
}

QString stationId(const QString& stationFolder) {
    // The id appears under its name whole (see publishNew), so that two programs starting at
    // once read the one that took the name. A file system without hard links writes it in
    // place, so an unreadable id is read again a few times before it is taken as damaged and
    // replaced, as is a name that can be neither read nor taken (a link to nowhere).
    constexpr int kRereads = 10;
    constexpr int kRereadPauseMs = 20;
    makePath(stationFolder);
    const QString path = stationFolder + u'/' + kStationIdFile;
    for (int attempt = 0; attempt < kRereads; ++attempt) {
        if (const std::optional<QByteArray> held = class_file_io::readWhole(path, kStationIdMax)) {
            if (const QString id = QString::fromLatin1(*held).trimmed(); class_names::isId(id)) {
                return id;
            }
            QThread::msleep(kRereadPauseMs);
            continue;
        }
        const QString fresh = class_names::newId();
        if (class_file_io::publishNew(stationFolder, kStationIdFile, (fresh + u'\n').toLatin1())) {
            return fresh;
        }
    }
    const QString fresh = class_names::newId();
    class_file_io::writeWhole(stationFolder, kStationIdFile, (fresh + u'\n').toLatin1());
    return fresh;
}

bool isOnLocalDisk(const QString& path) {
    // A folder not made yet lies where the nearest folder above it lies.
    QString probe = QDir::cleanPath(QDir(path).absolutePath());
    struct statfs info {};
    while (::statfs(QFile::encodeName(probe).constData(), &info) != 0) {
        const QString parent = QFileInfo(probe).path();
        if (errno != ENOENT || parent == probe) {
            return false;
        }
        probe = parent;
    }
    const auto kind = static_cast<unsigned long>(info.f_type);
    return std::find(std::begin(kLocalKinds), std::end(kLocalKinds), kind) != std::end(kLocalKinds);
}

SendOutcome sendKept(Outbox& box, ClassTransport& transport) {
    SendOutcome outcome;
    const std::vector<QString> ids = box.ids();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        try {
            const QByteArray session = box.read(ids[i]);
            if (session.isEmpty()) {
                continue;  // sent and removed by another copy of the program meanwhile
            }
            std::optional<SessionVerdict> verdict;
            try {
                verdict = transport.send(ids[i], session);
            } catch (const std::exception& error) {
                if (!transport.refused(error)) {
                    throw;
                }
                // Sent again it would be refused again, and the sessions after it would wait
                // for ever.
                const QString reason = QString::fromUtf8(error.what());
                box.refuse(ids[i], reason);
                outcome.refusedIds.push_back(ids[i]);
                if (outcome.refused++ == 0) {
                    outcome.refusal = reason;
                }
                continue;
            }
            box.remove(ids[i]);
            if (verdict) {
                outcome.verdicts.emplace_back(ids[i], std::move(*verdict));
            }
            ++outcome.sent;
        } catch (const std::exception& error) {
            outcome.left = int(ids.size() - i);
            outcome.error = QString::fromUtf8(error.what());
            break;
        }
    }
    return outcome;
}

}  // namespace outbox
