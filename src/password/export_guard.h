// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password in front of Экспорт…, which writes the active test with its right answers marked.

#include "password/opening_guard.h"

class ExportGuard : public OpeningGuard {
    Q_OBJECT
public:
    ExportGuard(const WorkFolder& folder, Services& services);
};
