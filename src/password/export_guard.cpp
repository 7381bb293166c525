// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/export_guard.h"

ExportGuard::ExportGuard(const WorkFolder& folder, Services& services)
    : OpeningGuard(QStringLiteral("Пароль -> Экспорт теста"), QStringLiteral("exportGuard"), folder,
                   services) {}
