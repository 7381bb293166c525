// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password in front of the grade journal, which shows every student's grade.

#include "password/opening_guard.h"

class JournalViewGuard : public OpeningGuard {
    Q_OBJECT
public:
    JournalViewGuard(const WorkFolder& folder, Services& services);
};
