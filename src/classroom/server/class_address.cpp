// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in until the server transport is here: folders only.
#include "classroom/server/class_address.h"

#include "classroom/folder_transport.h"
#include "core/run_time_error.h"

namespace class_address {

bool isServer(const QString& address) {
    const QString trimmed = address.trimmed();
    return trimmed.startsWith(QLatin1String("postgresql://")) ||
           trimmed.startsWith(QLatin1String("postgres://")) || trimmed.contains(QLatin1Char('='));
}

std::shared_ptr<ClassTransport> openTransport(const QString& address, Role) {
    if (isServer(address)) {
        throw RunTimeError(QStringLiteral("Сервер класса недоступен."));
    }
    return std::make_shared<FolderTransport>(address);
}

QString displayForm(const QString& address) {
    return address;
}

}  // namespace class_address
