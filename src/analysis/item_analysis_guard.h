// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password in front of the question analysis, which lists each question's right answers.

#include "password/opening_guard.h"

class ItemAnalysisGuard : public OpeningGuard {
    Q_OBJECT
public:
    ItemAnalysisGuard(const WorkFolder& folder, Services& services);
};
