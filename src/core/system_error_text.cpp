// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace system_error_text {

QString reason(int errorCode) {
    switch (errorCode) {
        case ENOSPC:
            return QStringLiteral("на диске не осталось места");
        case EDQUOT:
            return QStringLiteral("исчерпана квота на диске");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав на запись");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        // When a file is being created, ENOENT means that a folder on its path is missing.
        case ENOENT:
            return QStringLiteral("папка не найдена");
        case EFBIG:
            return QStringLiteral("файл слишком велик");
        default:
            // strerror answers in the locale's language and encoding, hence fromLocal8Bit.
            return QString::fromLocal8Bit(std::strerror(errorCode));
    }
}

}  // namespace system_error_text
