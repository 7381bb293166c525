// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password in front of Класс, which publishes the active test with its right answers and
// takes the class's grades into the journal.

#include "password/opening_guard.h"

class ClassGuard : public OpeningGuard {
    Q_OBJECT
public:
    ClassGuard(const WorkFolder& folder, Services& services);
};
