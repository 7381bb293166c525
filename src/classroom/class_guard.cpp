// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_guard.h"

ClassGuard::ClassGuard(const WorkFolder& folder, Services& services)
    : OpeningGuard(QStringLiteral("Пароль -> Класс"), QStringLiteral("classGuard"), folder,
                   services) {}
