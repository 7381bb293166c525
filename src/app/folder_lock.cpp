// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>
#include <cerrno>

namespace folder_lock {

namespace {

// Far beyond any record the file holds, so that rewriting the record never touches the lock.
constexpr off_t kLockedByte = off_t(1) << 40;
constexpr qint64 kRecordMax = 512;

QString lockPath(const QString& folderPath) {
    return QDir(folderPath).filePath(kLockFile);
}

bool lockByte(int descriptor) {
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = kLockedByte;
    byte.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(descriptor, F_OFD_SETLK, &byte);
    } while (result == -1 && errno == EINTR);
    return result == 0;
}

QString userName() {
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QString::number(::getuid()) : name;
}

// Who holds the folder, for a second copy's message. A full disk may keep it from being written:
// the lock itself needs no space.
void writeRecord(int descriptor) {
    const QByteArray record =
        (QSysInfo::machineHostName() + QLatin1Char('\n') + userName() + QLatin1Char('\n') +
         QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n'))
            .toUtf8();
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written =
            ::pwrite(descriptor, record.constData(), static_cast<size_t>(record.size()), 0);
    }
}

}  // namespace

Lock::~Lock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::unique_ptr<Lock> take(const QString& folderPath) {
    const int descriptor = ::open(QFile::encodeName(lockPath(folderPath)).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return std::make_unique<Lock>(-1);
    }
    if (!lockByte(descriptor)) {
        ::close(descriptor);
        return nullptr;
    }
    writeRecord(descriptor);
    return std::make_unique<Lock>(descriptor);
}

QString alreadyOpenMessage(const QString& folderPath) {
    QFile file(lockPath(folderPath));
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) {
        lines = QString::fromUtf8(file.read(kRecordMax)).split(QLatin1Char('\n'));
    }
    const QDateTime since =
        lines.size() >= 3 ? QDateTime::fromString(lines.at(2), Qt::ISODate) : QDateTime();
    if (lines.size() < 3 || lines.at(0).isEmpty() || !since.isValid()) {
        return QStringLiteral("Программа уже открыта в этой папке. Вторая копия закрывается.");
    }
    return QStringLiteral(
               "Программа уже открыта в этой папке: на компьютере %1, пользователем %2, "
               "с %3. Вторая копия закрывается.")
        .arg(lines.at(0), lines.at(1), QLocale::system().toString(since, QLocale::ShortFormat));
}

}  // namespace folder_lock
